// A value row of a menu: the row it stands on and the parameter whose key text and value it
// shows. Plain data, so that the tables of rows can stand below the menus that paint them.
#pragma once

#include "kescfg/config/param_table.h"

namespace kescfg {

struct ValueRow {
    int row;
    Param param;  // the key text shown is the parameter's own
};

}  // namespace kescfg
