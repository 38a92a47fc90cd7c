#pragma once

#include <QString>

namespace pageCleanup {

// A page's text without its mark-up: one pass that drops every tag ("<" through the next ">")
// and every span from one "%" through the next, and copies everything else unchanged, apart
// from "&nbsp;", which becomes one space so that the words either side stay apart.
QString ReplaceTags(const QString &varName);

// The lyrics site answers a song it has no lyrics for with a page that reads, once cleaned,
// the artist, " - ", the title and "Song not found". True for that text, with any white space
// around it.
bool isNotFoundPage(const QString &cleaned, const QString &artist, const QString &title);

} // namespace pageCleanup
