#pragma once

// Creates further top-level windows of the application and carries named calls to them.
class ISecondWindowFacility {
public:
    virtual ~ISecondWindowFacility() = default;
};
