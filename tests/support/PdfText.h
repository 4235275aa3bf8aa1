#pragma once
// Reading a PDF back as the poppler tools see it: page sizes, every word with its box, and the fonts.
// Boxes are in millimetres from the page's top-left corner.

#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <vector>

struct PdfWord {
    QString text;
    QRectF box; // millimetres
};

struct PdfPage {
    QSizeF size; // millimetres
    std::vector<PdfWord> words;

    // The words of the page in reading order, joined with blanks.
    QString Text() const;
    // The text that begins with the word `first`: the words after it on its line, joined by blanks, up to
    // the first gap wider than a blank.
    QString LineFrom(const QString& first) const;
    // The first word equal to `text`, or null.
    const PdfWord* Find(const QString& text) const;
    // Every word equal to `text`, top to bottom.
    std::vector<const PdfWord*> FindAll(const QString& text) const;
};

struct PdfFont {
    QString name;
    bool embedded = false;
};

// Runs `pdftotext -bbox` on the file; fails the calling test (and returns nothing) when it cannot.
std::vector<PdfPage> ReadPdfWords(const QString& path);
// Runs `pdffonts` on the file.
std::vector<PdfFont> ReadPdfFonts(const QString& path);
