#include "patcher/SelectionOrder.h"

#include <algorithm>

void SelectionOrder::Update(std::vector<int> selected) {
    selected.erase(std::remove_if(selected.begin(), selected.end(), [](int n) { return n < 0; }), selected.end());
    std::sort(selected.begin(), selected.end());
    selected.erase(std::unique(selected.begin(), selected.end()), selected.end());
    auto isSelected = [&selected](int n) { return std::binary_search(selected.begin(), selected.end(), n); };

    std::vector<int> order;
    order.reserve(selected.size());
    for (int n : m_order)
        if (isSelected(n)) order.push_back(n);
    std::vector<int> kept = order;
    std::sort(kept.begin(), kept.end());
    for (int n : selected)
        if (!std::binary_search(kept.begin(), kept.end(), n)) order.push_back(n);
    m_order = std::move(order);
}
