#pragma once
// The detail lines of a report's pages as the reader sees them: the texts of the controls whose names
// begin with a prefix, grouped by the line they stand on, top to bottom, page after page.

#include "platform/report/PageModel.h"

#include <QString>

#include <cmath>
#include <map>
#include <vector>

using DetailLine = std::map<QString, QString>;

inline std::vector<DetailLine> DetailLines(const PageModel& model, const QString& prefix) {
    std::vector<DetailLine> out;
    for (const Page& page : model.pages) {
        // Controls of one detail band share their top edge (to a tenth of a millimetre).
        std::map<long, DetailLine> byTop;
        for (const PageText& t : page.texts)
            if (t.name.startsWith(prefix))
                byTop[std::lround(t.box.top() * 10)][t.name] = t.text;
        for (auto& [top, line] : byTop)
            out.push_back(std::move(line));
    }
    return out;
}
