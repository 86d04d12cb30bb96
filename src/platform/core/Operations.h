#pragma once
// Named operations of a component class. Calls scheduled by name ("ChacracterPlayeGame" after
// 0.1 s) and animation events ("FootStep", "EventGetNumberX" with its int) find their target
// here, so the game's operation names stay visible and cancellable.
//
//     static const OperationTable& operationTable() {
//         static const OperationTable table = OperationTable::of<GameManager>({
//             {"ChacracterPlayeGame", &GameManager::ChacracterPlayeGame},
//         });
//         return table;
//     }

#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace platform {

class Component;

/// The argument of a named call: none, an int, a float or a string.
using OpArg = std::variant<std::monostate, int, float, std::string>;

template <class D> struct Op {
    using Fn = std::function<void(D&, const OpArg&)>;
    const char* name;
    Fn fn;

    Op(const char* n, void (D::*m)()) : name(n), fn([m](D& d, const OpArg&) { (d.*m)(); }) {}
    Op(const char* n, void (D::*m)(int))
        : name(n), fn([m](D& d, const OpArg& a) { (d.*m)(std::holds_alternative<int>(a) ? std::get<int>(a) : 0); }) {}
    Op(const char* n, void (D::*m)(float)) : name(n), fn([m](D& d, const OpArg& a) { (d.*m)(asFloat(a)); }) {}
    Op(const char* n, void (D::*m)(bool))
        : name(n), fn([m](D& d, const OpArg& a) { (d.*m)(std::holds_alternative<int>(a) && std::get<int>(a) != 0); }) {}
    Op(const char* n, Fn f) : name(n), fn(std::move(f)) {}

    static float asFloat(const OpArg& a) {
        if (std::holds_alternative<float>(a)) return std::get<float>(a);
        if (std::holds_alternative<int>(a)) return static_cast<float>(std::get<int>(a));
        return 0.0f;
    }
};

class OperationTable {
public:
    using Call = std::function<void(Component&, const OpArg&)>;

    template <class D> static OperationTable of(std::initializer_list<Op<D>> ops) {
        OperationTable t;
        for (const auto& op : ops) {
            auto fn = op.fn;
            t.entries_.push_back({op.name, [fn](Component& c, const OpArg& a) { fn(static_cast<D&>(c), a); }});
        }
        return t;
    }

    /// The call bound to `name`, or nullptr.
    const Call* find(std::string_view name) const {
        for (const auto& e : entries_)
            if (e.name == name) return &e.call;
        return nullptr;
    }

private:
    struct Entry {
        std::string name;
        Call call;
    };
    std::vector<Entry> entries_;
};

}  // namespace platform
