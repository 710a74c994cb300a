#pragma once
// Key index of the monophasic GLP and GLGN invoices of register 47 (TB47):
// the key of register 45.

#include "QNClaKey45.h"

class TClaKey47 : public TClaKey45 {
public:
    TClaKey47();
};
