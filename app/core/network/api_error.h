#pragma once

#include "core/network/api_response.h"

#include <QString>

#include <optional>
#include <stdexcept>

// A request that did not succeed. It carries the back-end's answer when there was one (a status
// outside 200 to 299, redirects included); without one the back-end could not be reached, was too
// slow, or sent a body that is not JSON or too large. Some failures carry a message meant for the
// user, which then replaces the call's default one.
class ApiError : public std::runtime_error {
public:
    ApiError(QString reason, std::optional<ApiResponse> response, std::optional<QString> userMessage = std::nullopt)
        : std::runtime_error(reason.toStdString()), _response(std::move(response)), _userMessage(std::move(userMessage)) {}

    const std::optional<ApiResponse> &response() const { return _response; }
    int statusCode() const { return _response ? _response->statusCode : 0; }
    const std::optional<QString> &userMessage() const { return _userMessage; }

private:
    std::optional<ApiResponse> _response;
    std::optional<QString> _userMessage;
};
