#include "forms/RegUnit.h"

TRegBox* RegBox = nullptr;

TRegBox::TRegBox()
{
    ApplyLayout(*this, Layout());
}

void TRegBox::RegBtnClick()
{
    RegBox->Close();
}
