#pragma once
// The description dialog: one sponsor's page-long text, and a button that
// closes the dialog so the sponsor's signup page can open.
#include "toolkit/Layout.h"

class TRegBox : public TForm {
public:
    TRegBox();
    static const FormLayout<TRegBox>& Layout();

    TBitBtn RegBtn;
    TMemo SpedMemo;
    TMemo SendMemo;
    TMemo AllMemo;
    TMemo GoingMemo;
    TMemo AuctMemo;
    TMemo MoreMemo;

    void RegBtnClick();
};

extern TRegBox* RegBox;
