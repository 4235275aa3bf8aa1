/*
 * Looks up a page's texts and rectangles by the name of the control that printed them, scanning in
 * printing order; the pointers returned point into the page's own vectors.
 */
#include "platform/report/PageModel.h"

#include <algorithm>

const PageText* Page::FindText(const QString& name) const {
    for (const PageText& t : texts)
        if (t.name == name)
            return &t;
    return nullptr;
}

std::vector<const PageText*> Page::TextsOf(const QString& name) const {
    std::vector<const PageText*> found;
    for (const PageText& t : texts)
        if (t.name == name)
            found.push_back(&t);
    // Stable, so texts at one height keep their printing order.
    std::stable_sort(found.begin(), found.end(),
                     [](const PageText* a, const PageText* b) { return a->box.top() < b->box.top(); });
    return found;
}

const PageRect* Page::FindRect(const QString& name) const {
    for (const PageRect& r : rects)
        if (r.name == name)
            return &r;
    return nullptr;
}
