#pragma once

#include <QString>

#include <map>

// Which files the user has already been told cannot be read. A refresh that
// runs every few seconds meets the same missing picture each time: it is
// reported the first time, and again only once the file has changed
// (appeared, gone, or been written anew).
class FileProblemMemory {
public:
    // True when the problem with `path` is news: the first time, or the file
    // is no longer as it was when last reported. Remembers it as reported.
    bool IsNews(const QString& path);
    // The file was read: a later problem with it is news again.
    void Forget(const QString& path) { reported_.erase(path); }

private:
    std::map<QString, QString> reported_; // path -> the file's state when reported
};
