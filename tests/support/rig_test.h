// GoogleTest fixtures on the scripted rig: every parameter holding its own text, so that a write
// to the wrong one shows; and one menu visited with a script of keys.
#pragma once

#include <gtest/gtest.h>

#include <optional>

#include "kescfg/frame/menu_frame.h"
#include "tests/support/rig.h"

namespace kescfg {

class RigTest : public ::testing::Test {
protected:
    void SetUp() override { rig.own_texts(); }
    Rig rig;
};

template <const Menu& M>
class MenuTest : public RigTest {
protected:
    std::optional<MenuEnd> run(const Keys& script) { return rig.visit(M, script); }
};

}  // namespace kescfg
