#pragma once

#include <cstddef>
#include <tuple>
#include <type_traits>
#include <utility>

namespace vesk {

// How a record lists its fields: a tuple of pointers to its members, kept beside the struct, so
// that whatever walks a record field by field (the undo history, its tests) walks every one. The
// checks below make the build fail when a field is added to the struct and not to a list.

namespace fields_detail {

// Stands for an initializer of any field; never called.
struct AnyField {
    template <typename T>
    constexpr operator T&() const noexcept;  // NOLINT(google-explicit-constructor)
};

template <typename Record, typename... Given>
constexpr std::size_t CountFrom() {
    if constexpr (requires { Record{Given{}..., AnyField{}}; })
        return CountFrom<Record, Given..., AnyField>();
    else
        return sizeof...(Given);
}

}  // namespace fields_detail

// How many fields an aggregate record has: as many as it takes initializers.
template <typename Record>
constexpr std::size_t FieldCount() {
    return fields_detail::CountFrom<Record>();
}

template <typename Fields>
constexpr std::size_t ListedCount = std::tuple_size_v<std::remove_cvref_t<Fields>>;

namespace fields_detail {

template <std::size_t A, std::size_t B, typename Fields>
constexpr bool Differ(const Fields& fields) {
    if constexpr (std::is_same_v<std::tuple_element_t<A, Fields>, std::tuple_element_t<B, Fields>>)
        return std::get<A>(fields) != std::get<B>(fields);
    else
        return true;  // pointers to fields of different types
}

template <std::size_t A, typename Fields, std::size_t... Later>
constexpr bool DiffersFromLater(const Fields& fields, std::index_sequence<Later...>) {
    return (Differ<A, A + 1 + Later>(fields) && ...);
}

template <typename Fields, std::size_t... A>
constexpr bool AllDiffer(const Fields& fields, std::index_sequence<A...>) {
    constexpr std::size_t count = std::tuple_size_v<Fields>;
    return (DiffersFromLater<A>(fields, std::make_index_sequence<count - A - 1>{}) && ...);
}

}  // namespace fields_detail

// Whether the member pointers of a list name distinct fields.
template <typename Fields>
constexpr bool DistinctFields(const Fields& fields) {
    return fields_detail::AllDiffer(fields, std::make_index_sequence<std::tuple_size_v<Fields>>{});
}

// Whether the lists together hold every field of Record, each once.
template <typename Record, typename... Lists>
constexpr bool ListsAllFields(const Lists&... lists) {
    return (ListedCount<Lists> + ... + 0) == FieldCount<Record>() && DistinctFields(std::tuple_cat(lists...));
}

// The fields of record named by a list, as a tuple of references.
template <typename Record, typename Fields>
constexpr auto TieFields(Record& record, const Fields& fields) {
    return std::apply([&](auto... member) { return std::tie(record.*member...); }, fields);
}

}  // namespace vesk
