#pragma once
// The about box: the program's name and version, and live links to the
// maker's e-mail and home page.
#include "toolkit/Layout.h"

class TAboutBox : public TForm {
public:
    TAboutBox();
    static const FormLayout<TAboutBox>& Layout();

    TBevel Bevel1;
    TLabel Label1;
    TImage Image1;
    TLabel Label4;
    TLabel Label5;
    TRxLabel RxLabel1;
    TRxLabel RxLabel2;
    TRxLabel RxLabel3;
    TRxLabel RxLabel4;
    TBitBtn BitBtn1;

    // Opens a new message to the address the e-mail label shows.
    void Label4Click();
    // Opens the home page the web label shows; the home page command runs it
    // too, without the box being shown.
    void Label5Click();
};

extern TAboutBox* AboutBox;
