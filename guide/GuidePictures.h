#pragma once

#include <QImage>
#include <QString>

#include <functional>
#include <vector>

class GuideRig;

// One picture of the guide: the name the guide's text shows it by, and how it
// is taken from the running program.
struct GuidePicture {
    QString name;
    std::function<QImage(GuideRig&)> take;
};

// Every picture the guide shows, each taken from a program started afresh.
std::vector<GuidePicture> GuidePictures();
