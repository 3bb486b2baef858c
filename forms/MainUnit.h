#pragma once
// The main window: the sponsors as coloured names among coin icons and again
// in the menu, grouped by the kind of earning.
#include <string>

#include "toolkit/Layout.h"

class TMemo;
class TRegBox;

class TMainForm : public TForm {
public:
    TMainForm();
    static const FormLayout<TMainForm>& Layout();

    TLabel Label5;
    TLabel Label2;
    TLabel Label4;
    TLabel Label10;
    TLabel Label3;
    TLabel Label11;
    TLabel Label8;

    TImage Image4;
    TImage Image5;
    TImage Image2;
    TImage Image12;
    TImage Image8;
    TImage Image3;
    TImage Image10;

    TImageList ImageList;
    TMainMenu MainMenu1;
    TMenuItem Surf1;
    TMenuItem Spedia1;
    TMenuItem Mail1;
    TMenuItem Send1;
    TMenuItem more1;
    TMenuItem All1;
    TMenuItem EmailThatCounts1;
    TMenuItem Reg1;
    TMenuItem PlatinClicks1;
    TMenuItem Anket1;
    TMenuItem Amer1;
    TMenuItem Mast1;
    TMenuItem Link1;
    TMenuItem Help2;
    TMenuItem Contents1;
    TMenuItem N2;
    TMenuItem About1;
    TMenuItem Home1;

    // Sponsor commands, each shared by a sponsor's label and menu item.
    void Spedia1Click();
    void MoreInfo1Click();
    void more1Click();
    void All1Click();
    void EmailThatCounts1Click();
    void Going1Click();
    void Amer1Click();
    void LinkShare1Click();
    // Help commands.
    void Contents1Click();
    void About1Click();
    void Home1Click();

    // What a description-first sponsor command needs: the dialog's title, the
    // text to show in it and the signup link to open afterwards.
    struct Sponsor {
        const char* title;
        TMemo TRegBox::*memo;
        std::string link;
    };
    struct SponsorTable {
        Sponsor spedia;
        Sponsor inboxDollars;
        Sponsor sendMoreInfo;
        Sponsor allCommunity;
        Sponsor emailThatCounts;
        Sponsor platinClicks;
    };
    static const SponsorTable& Sponsors();
    static std::string SurveysLink();
    static std::string WebmasterLink();

private:
    void VisitSponsor(const Sponsor& sponsor);
};

extern TMainForm* MainForm;
