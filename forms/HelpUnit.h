#pragma once
// The information window: a text on the ways of earning that scrolls slowly
// upward and starts over, in a small window that stays on top.
#include "toolkit/Layout.h"

class THelpBox : public TForm {
public:
    THelpBox();
    static const FormLayout<THelpBox>& Layout();

    TSecretPanel SecretPanel1;
};

extern THelpBox* HelpBox;
