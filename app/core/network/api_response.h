#pragma once

#include <QJsonValue>

// A back-end answer: its HTTP status and its body decoded as JSON (null when it had none).
struct ApiResponse {
    int statusCode = 0;
    QJsonValue body;
};
