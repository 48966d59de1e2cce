#pragma once

#include <QObject>

// The signal side of every state holder; Cubit<State> adds the typed state.
class CubitBase : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    // A holder closes when its last owner lets it go (the screen that owns it goes away).
    ~CubitBase() override;

    bool isClosed() const { return _closed; }

    // After close() nothing is published any more; coroutines still running find out through
    // isClosed() (or a QPointer, once the holder is deleted) and stop quietly.
    virtual void close();

Q_SIGNALS:
    void stateChanged();
    void closed();

protected:
    bool _closed = false;
};
