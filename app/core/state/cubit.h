#pragma once

#include "core/state/cubit_base.h"

#include <utility>
#include <variant>

// A state holder publishing values of State (a std::variant of small structs with operator==).
// A state equal to the current one is not published again unless the holder asks for it.
template<typename State>
class Cubit : public CubitBase {
public:
    explicit Cubit(State initial, QObject *parent = nullptr) : CubitBase(parent), _state(std::move(initial)) {}

    const State &state() const { return _state; }

    template<typename Alternative>
    bool is() const { return std::holds_alternative<Alternative>(_state); }

    template<typename Alternative>
    const Alternative *as() const { return std::get_if<Alternative>(&_state); }

    // Draws the current state with `visitor` at once, then every published state, for as long as
    // `context` lives. The visitor goes through std::visit, so it must take every alternative: a
    // state added later that a screen does not handle stops the build.
    template<typename Visitor>
    QMetaObject::Connection observe(QObject *context, Visitor visitor)
    {
        std::visit(visitor, _state);
        return QObject::connect(this, &CubitBase::stateChanged, context,
                                [this, visitor = std::move(visitor)] { std::visit(visitor, _state); });
    }

protected:
    // Returns true when the state was published.
    bool emitState(State next, bool evenIfEqual = false)
    {
        if (_closed || (!evenIfEqual && next == _state)) {
            return false;
        }
        _state = std::move(next);
        Q_EMIT stateChanged();
        return true;
    }

private:
    State _state;
};
