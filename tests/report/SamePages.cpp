// same_pages EXPECTED.pdf PRINTED.pdf: exit status 0 when the printed PDF holds the expected pages (as many,
// each of the same size and drawing), 1 otherwise, 2 on a wrong call. The end-to-end printing checks
// compare what a print queue wrote with what the preview saved.

#include "tests/report/PdfPages.h"

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: same_pages EXPECTED.pdf PRINTED.pdf\n");
        return 2;
    }
    return SamePdfPages(QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2])) ? 0 : 1;
}
