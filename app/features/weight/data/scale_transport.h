#pragma once

#include "features/weight/data/serial_line_settings.h"

#include <QByteArray>
#include <QString>

#include <optional>

// The scale's input as the reader's worker sees it. Every call blocks the worker only, and one
// object is used by one thread from creation to destruction.
class IScaleTransport {
public:
    virtual ~IScaleTransport() = default;

    // Finds the port; raises ScaleTransportException when the name is unknown.
    virtual void lookUp() = 0;
    // Opens the port for reading and writing. False on failure, lastErrorMessage() then says why
    // (empty when the system gave no reason).
    virtual bool open() = 0;
    // Applies the line parameters; raises ScaleTransportException when the port refuses them.
    virtual void configure(const SerialLineSettings &line) = 0;

    virtual void beginReading() = 0;
    // Waits until input is ready, an error happens or timeoutMs has passed.
    virtual void waitForInput(int timeoutMs) = 0;
    // The number of bytes ready, negative on error.
    virtual int inputWaiting() = 0;
    // Reads at most count bytes without blocking; none on error.
    virtual std::optional<QByteArray> read(int count) = 0;
    virtual void endReading() = 0;

    virtual QString lastErrorMessage() const = 0;
    // True once the other end has gone for good (a network indicator closed the connection).
    virtual bool isLinkLost() const { return false; }
    virtual void close() = 0;
};
