// The order of application of the patches selected in the dialog's list, from the selections
// the list goes through as a person clicks: selection sets in, order out.
#include <gtest/gtest.h>

#include <vector>

#include "patcher/SelectionOrder.h"

namespace {
using Ints = std::vector<int>;

struct Step {
    Ints selected;  // the list's selection after a click or a key
    Ints order;     // the order then
};
}  // namespace

TEST(SelectionOrder, FollowsTheClicksThatMadeTheSelection) {
    struct Case {
        const char* name;
        std::vector<Step> steps;
    } cases[] = {
        {"ctrl_clicks_in_their_order", {{{5}, {5}}, {{2, 5}, {5, 2}}, {{0, 2, 5}, {5, 2, 0}}}},
        {"ctrl_click_removes_and_a_second_adds_at_the_end",
         {{{1}, {1}}, {{1, 3}, {1, 3}}, {{1, 3, 4}, {1, 3, 4}}, {{1, 4}, {1, 4}}, {{1, 3, 4}, {1, 4, 3}}}},
        {"shift_range_down_joins_in_list_order", {{{1}, {1}}, {{1, 2, 3, 4}, {1, 2, 3, 4}}}},
        // The anchor was selected first; the range's other items join after it, in list order.
        {"shift_range_up", {{{4}, {4}}, {{1, 2, 3, 4}, {4, 1, 2, 3}}}},
        {"ctrl_shift_range_after_earlier_picks", {{{6}, {6}}, {{0, 6}, {6, 0}}, {{0, 2, 3, 4, 6}, {6, 0, 2, 3, 4}}}},
        {"shift_range_that_drops_earlier_picks", {{{7}, {7}}, {{2, 7}, {7, 2}}, {{2, 3, 4}, {2, 3, 4}}}},
        {"plain_click_starts_again", {{{0, 1}, {0, 1}}, {{3}, {3}}, {{1, 3}, {3, 1}}}},
        {"a_plain_click_on_a_selected_item_keeps_it_alone", {{{2}, {2}}, {{2, 4}, {2, 4}}, {{4}, {4}}}},
        {"nothing_selected", {{{3}, {3}}, {{}, {}}, {{1}, {1}}}},
        {"repeats_and_negative_indices_are_ignored", {{{5, 1, 5, -1}, {1, 5}}, {{-3}, {}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SelectionOrder order;
        for (size_t i = 0; i < c.steps.size(); ++i) {
            order.Update(c.steps[i].selected);
            EXPECT_EQ(order.Order(), c.steps[i].order) << "after step " << i + 1;
        }
    }
}

TEST(SelectionOrder, ClearForgetsTheItemsOfARefilledList) {
    SelectionOrder order;
    order.Update({4});
    order.Update({2, 4});
    order.Clear();
    EXPECT_EQ(order.Order(), Ints{});
    order.Update({2, 4});  // another folder's items: list order
    EXPECT_EQ(order.Order(), (Ints{2, 4}));
}
