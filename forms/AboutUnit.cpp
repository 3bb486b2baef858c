#include "forms/AboutUnit.h"

#include "app/OpenLink.h"

TAboutBox* AboutBox = nullptr;

TAboutBox::TAboutBox()
{
    ApplyLayout(*this, Layout());
}

void TAboutBox::Label4Click()
{
    OpenLink("mailto:" + Label4.Caption());
}

void TAboutBox::Label5Click()
{
    OpenLink(Label5.Caption());
}
