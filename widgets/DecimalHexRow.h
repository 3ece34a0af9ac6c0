#pragma once

#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

class ByteEdit;
class QLineEdit;
class QWidget;

// One fixed-point value shown twice: as a decimal text and as a row of byte
// edits (4 bytes in 5.23, or 8 bytes in 25.23). The two views are scratch
// copies of a register until the panel stores them; neither view writes the
// register table.
//
// The bytes are what counts: a refresh shows the register's bytes and the
// decimal text they stand for (ShowBytes), never bytes made from a text, so
// a value nobody touched is sent exactly as the table holds it. Bytes come
// from the text only when the user enters one: typing runs the row's change
// action (by default filling the byte edits from the text), and so do
// TextToBytes's callers (ENTER, the calculator's transfer). The text shown
// for bytes reads back as the same bytes.
class DecimalHexRow : public QObject {
    Q_OBJECT
public:
    // `edits` holds 4 or 8 byte edits, most significant byte first.
    DecimalHexRow(QLineEdit* decimal, std::vector<ByteEdit*> edits, QObject* parent = nullptr);

    // Replaces the default change action (the panel's own ENTER action).
    void SetChangeAction(std::function<void()> action) { changeAction_ = std::move(action); }

    // Decimal text -> byte edits, truncating and saturating at the format.
    void TextToBytes();
    // The user's conversion of the byte edits: the decimal text they stand
    // for, then the bytes in their canonical form (unused top bits as sign
    // copies, unreadable characters as 0) from that text, which holds the
    // same value. No change action runs.
    void BytesToText();
    // The bytes as the edits hold them, each read from its first two
    // characters.
    std::vector<uint8_t> Bytes() const;
    // Shows register bytes in the edits and their decimal text, without
    // running the change action, and clears the unsent mark.
    void ShowBytes(const std::vector<uint8_t>& bytes);
    // Marks the row as unsent when its bytes differ from the register's (a
    // refresh left the row alone while the user may be typing), so the user
    // sees that the device holds something else; clears the mark otherwise.
    void MarkUnsentAgainst(const std::vector<uint8_t>& registerBytes);

    QLineEdit* Decimal() const { return decimal_; }
    const std::vector<ByteEdit*>& Edits() const { return edits_; }

    // Byte edits with the given object names laid out in rows of four under
    // one row of the column labels "31:24" ... "7:0"; `what` names the value
    // for accessibility ("LG byte 1, bits 31:24").
    // Columns are `pitch` apart; a narrow pitch narrows the edits.
    static std::vector<ByteEdit*> BuildByteEdits(QWidget* parent, const QStringList& names,
                                                 const QString& what, int x, int y, int pitch = DefaultPitch);
    // Width and height the layout of BuildByteEdits takes.
    static int ByteEditsWidth(int pitch = DefaultPitch) { return 4 * pitch; }
    static int ByteEditsHeight(int rows);
    static constexpr int DefaultPitch = 40;

private:
    QLineEdit* decimal_;
    std::vector<ByteEdit*> edits_;
    std::function<void()> changeAction_;
    // The program is setting the decimal text: no change action.
    bool showing_ = false;
    // The decimal text of the byte edits, set without a change action.
    void ShowText();
    void SetUnsent(bool unsent, const QString& held);
};
