#pragma once
// A PDF read back with `pdftotext -bbox`: each page's size and its words with their boxes, in millimetres
// from the page's top-left corner.

#include <QRectF>
#include <QSizeF>
#include <QString>

#include <vector>

struct PdfWord {
    QString text;
    QRectF box;
};

struct PdfPage {
    QSizeF size;
    std::vector<PdfWord> words;

    // The text that begins with the word `first`: the words after it on its line, joined by blanks, up to
    // the first gap wider than a blank.
    QString LineFrom(const QString& first) const;
    std::vector<const PdfWord*> All(const QString& text) const;
    const PdfWord* Find(const QString& text) const;
};

// Fails the calling test when pdftotext cannot read the file.
std::vector<PdfPage> ReadPdf(const QString& path);
