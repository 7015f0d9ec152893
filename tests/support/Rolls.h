#pragma once

namespace vesk::test {

// A plain (not open-ended) percentile roll that makes InitiativeRoll give k, for k from 1 to 10.
constexpr int InitiativeFor(int k) {
    return k == 10 ? 95 : 10 * (k - 1) + 6;
}

}  // namespace vesk::test
