// A set of lambdas as one visitor, for `std::visit` over the typed callback records: each
// handler takes the records it names, a generic one the rest.
#pragma once

namespace table::protocol {

template <class... F>
struct Overloaded : F... {
    using F::operator()...;
};
template <class... F>
Overloaded(F...) -> Overloaded<F...>;

}  // namespace table::protocol
