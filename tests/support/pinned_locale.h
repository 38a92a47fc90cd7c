#pragma once

#include <QLocale>

// Runs a test under one locale and puts the earlier one back.
class PinnedLocale {
public:
    explicit PinnedLocale(const QLocale &locale) { QLocale::setDefault(locale); }
    ~PinnedLocale() { QLocale::setDefault(m_old); }

private:
    QLocale m_old;
};
