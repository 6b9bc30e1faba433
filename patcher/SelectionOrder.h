#pragma once
// The order in which the items of a list of several selected items were selected. The list
// knows only which items are selected; this keeps, from one selection to the next, which came
// first. Window-free: it is told each new selection and answers with the order.

#include <vector>

class SelectionOrder {
public:
    // The list's selection now, as item indices (LB_GETSELITEMS gives them in list order;
    // repeats and negative values are ignored). Items no longer selected leave the order,
    // items still selected keep their places, and newly selected items join at the end in
    // list order, as a Shift+click range does.
    void Update(std::vector<int> selected);
    // The list was emptied or refilled: its indices name other items now.
    void Clear() noexcept { m_order.clear(); }
    // The selected items, first selected first.
    const std::vector<int>& Order() const noexcept { return m_order; }

private:
    std::vector<int> m_order;
};
