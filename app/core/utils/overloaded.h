#pragma once

// Builds one visitor from several lambdas, one per alternative of a std::variant:
//   std::visit(Overloaded{[](const A &) {...}, [](const B &) {...}}, state);
template<typename... Handlers>
struct Overloaded : Handlers... {
    using Handlers::operator()...;
};
template<typename... Handlers>
Overloaded(Handlers...) -> Overloaded<Handlers...>;
