#pragma once

#include "core/network/api_response.h"

#include <QString>

#include <optional>
#include <stdexcept>

// A request that did not succeed. It carries the back-end's answer when there was one (a status
// outside 200 to 299); without one the back-end could not be reached, was too slow, or sent a
// body that is not JSON.
class ApiError : public std::runtime_error {
public:
    ApiError(QString reason, std::optional<ApiResponse> response)
        : std::runtime_error(reason.toStdString()), _response(std::move(response)) {}

    const std::optional<ApiResponse> &response() const { return _response; }
    int statusCode() const { return _response ? _response->statusCode : 0; }

private:
    std::optional<ApiResponse> _response;
};
