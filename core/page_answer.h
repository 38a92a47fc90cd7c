#pragma once

#include <QString>

// What a server answered: its HTTP status and the body as text.
struct PageAnswer {
    long status = 0;
    QString text;

    bool succeeded() const { return status >= 200 && status < 300; }
};

// Error numbers of a request that brought no answer.
enum class PageRequestError : int {
    TimedOut = 35761,
    NoAnswer = 35764,
};
