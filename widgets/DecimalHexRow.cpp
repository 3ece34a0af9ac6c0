/*
 * Keeps a decimal text field and its 4 or 8 byte edits in step, and lays out those byte edits.
 * Typing in the decimal field runs the change action, which is TextToBytes by default. ShowText
 * writes the decimal text from the bytes with showing_ set, so that write does not loop back into
 * the action. ShowBytes and MarkUnsentAgainst compare the edits with register bytes and set or
 * clear the unsent mark on every field of the row.
 */
#include "DecimalHexRow.h"

#include "ByteEdit.h"
#include "Conversions.h"
#include "HandlerGuard.h"
#include "Look.h"

#include <QFont>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>

#include <algorithm>

#include <array>
#include <span>
#include <string>

namespace {

// Height of the row of column captions above the edits.
constexpr int LabelHeight = 16;
// Vertical step between successive rows of four byte edits.
constexpr int RowPitch = 24;
const char* const ColumnLabels[] = {"31:24", "23:16", "15:8", "7:0"};

// Reads the first N edits as display texts; callers pass N equal to the edit count.
template <size_t N> std::array<std::string, N> EditTexts(const std::vector<ByteEdit*>& edits) {
    std::array<std::string, N> texts;
    for (size_t i = 0; i < N; ++i)
        texts[i] = ByteEditText(edits[i]->Value());
    return texts;
}

template <size_t N>
void ShowTexts(const std::array<std::string, N>& texts, const std::vector<ByteEdit*>& edits) {
    for (size_t i = 0; i < N; ++i)
        edits[i]->setText(QString::fromStdString(texts[i]));
}

} // namespace

DecimalHexRow::DecimalHexRow(QLineEdit* decimal, std::vector<ByteEdit*> edits, QObject* parent)
    : QObject(parent), decimal_(decimal), edits_(std::move(edits)), changeAction_([this] { TextToBytes(); }) {
    ConnectGuarded(decimal_, &QLineEdit::textChanged, this, [this] {
        if (changeAction_ && !showing_)
            changeAction_();
    });
}

void DecimalHexRow::TextToBytes() {
    const std::string text = decimal_->text().toStdString();
    // Any edit count other than 4 or 8 leaves the edits untouched.
    if (edits_.size() == 4) {
        std::array<std::string, 4> texts;
        TextToByteEdits4(text, texts);
        ShowTexts<4>(texts, edits_);
    } else if (edits_.size() == 8) {
        std::array<std::string, 8> texts;
        TextToByteEdits8(text, texts);
        ShowTexts<8>(texts, edits_);
    }
}

// TextToBytes is called directly rather than through changeAction_, so a replaced action does not
// run here.
void DecimalHexRow::BytesToText() {
    ShowText();
    TextToBytes();
}

void DecimalHexRow::ShowText() {
    std::string text;
    if (edits_.size() == 4)
        ByteEditsToText4(EditTexts<4>(edits_), text);
    else if (edits_.size() == 8)
        ByteEditsToText8(EditTexts<8>(edits_), text);
    else
        return;
    const QString shown = QString::fromStdString(text);
    // setText emits textChanged at once; while the flag is set, the connected handler skips the
    // change action for this write.
    showing_ = true;
    decimal_->setText(shown);
    showing_ = false;
    // A number wider than its field shows from its start.
    if (!decimal_->hasFocus())
        decimal_->setCursorPosition(0);
}

std::vector<uint8_t> DecimalHexRow::Bytes() const {
    std::vector<uint8_t> bytes;
    bytes.reserve(edits_.size());
    for (const ByteEdit* edit : edits_)
        bytes.push_back(edit->Value());
    return bytes;
}

void DecimalHexRow::ShowBytes(const std::vector<uint8_t>& bytes) {
    // Edits past the end of `bytes` show 0: two bytes in a row of four edits show b0 b1 00 00.
    for (size_t i = 0; i < edits_.size(); ++i)
        edits_[i]->SetValue(i < bytes.size() ? bytes[i] : 0);
    ShowText();
    SetUnsent(false, {});
}

void DecimalHexRow::MarkUnsentAgainst(const std::vector<uint8_t>& registerBytes) {
    // The register bytes are padded with zeros or cut to the edit count, so a shorter register
    // compares as if zero-filled; the note lists them as the edits would show them.
    std::vector<uint8_t> held(edits_.size(), 0);
    std::copy_n(registerBytes.begin(), std::min(registerBytes.size(), held.size()), held.begin());
    QStringList text;
    for (uint8_t b : held)
        text << QString::fromStdString(ByteEditText(b));
    SetUnsent(Bytes() != held, text.join(' '));
}

void DecimalHexRow::SetUnsent(bool unsent, const QString& held) {
    // The decimal field and every byte edit get the same note; the note is empty when the mark is
    // cleared.
    const QString note = unsent ? QString("Not sent: the device holds %1").arg(held) : QString();
    MarkUnsent(decimal_, unsent, note);
    for (ByteEdit* edit : edits_)
        MarkUnsent(edit, unsent, note);
}

std::vector<ByteEdit*> DecimalHexRow::BuildByteEdits(QWidget* parent, const QStringList& names,
                                                     const QString& what, int x, int y, int pitch) {
    // Column captions side by side must not run together ("31:2423:16"):
    // at a narrow pitch they get a smaller font.
    QFont font = parent->font();
    // Shrinks by half points until the first caption plus 4 pixels fits the pitch, stopping at 6
    // points: at pitch 30 with a 30-pixel caption, the font steps down until the caption is at
    // most 26 pixels wide or the size reaches 6.
    while (QFontMetrics(font).horizontalAdvance(ColumnLabels[0]) + 4 > pitch && font.pointSizeF() > 6)
        font.setPointSizeF(font.pointSizeF() - 0.5);
    for (int column = 0; column < 4; ++column) {
        auto* label = new QLabel(ColumnLabels[column], parent);
        label->setFont(font);
        label->setAlignment(Qt::AlignCenter);
        // All four captions are laid out whatever the number of names.
        label->setGeometry(x + column * pitch, y, pitch, LabelHeight);
    }
    std::vector<ByteEdit*> edits;
    for (int i = 0; i < names.size(); ++i) {
        auto* edit = new ByteEdit(parent);
        edit->setObjectName(names[i]);
        // Only narrows: an edit already narrower than pitch - 2 keeps its width.
        if (edit->width() > pitch - 2)
            edit->setFixedWidth(pitch - 2);
        // Index i goes to column i % 4 and row i / 4, centred in its column: with pitch 40, x 0, y
        // 0 and a 36-pixel edit, i = 5 sits at (42, 40).
        edit->move(x + (i % 4) * pitch + (pitch - edit->width()) / 2, y + LabelHeight + (i / 4) * RowPitch);
        // Example: `what` "LG" and i = 5 give "LG byte 6, bits 23:16".
        edit->setAccessibleName(QString("%1 byte %2, bits %3").arg(what).arg(i + 1).arg(ColumnLabels[i % 4]));
        edits.push_back(edit);
    }
    return edits;
}

int DecimalHexRow::ByteEditsHeight(int rows) {
    // The caption row plus one RowPitch per row of edits: two rows take 16 + 48 = 64 pixels.
    return LabelHeight + rows * RowPitch;
}
