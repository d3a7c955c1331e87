#pragma once

#include <QCoroTask>
#include <QJsonObject>
#include <chrono>
#include <optional>

// Sign-in through the product's web site: opens <site>/app-signin?state=<32 hex digits> in the
// browser, then asks the server every 2 s (each poll at most 15 s, for at most 300 s) whether
// the sign-in with that state has finished. Gives the sign-in answer, or none when stopped or
// out of time.
QCoro::Task<std::optional<QJsonObject>> browserSignIn();
// Sets the process-wide stop flag; a new attempt clears it. The running attempt ends at its next
// check: after the wait or the poll under way.
void cancelBrowserSignIn();

// The poll rhythm; tests shorten it.
struct BrowserSignInTiming {
    std::chrono::milliseconds pollEvery { 2000 };
    std::chrono::milliseconds pollLimit { 15000 };
    std::chrono::milliseconds total { 300000 };
};
BrowserSignInTiming &browserSignInTiming();
// The state of the running (or last) attempt.
QString browserSignInState();
