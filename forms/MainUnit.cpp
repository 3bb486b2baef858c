#include "forms/MainUnit.h"

#include "app/OpenLink.h"
#include "forms/AboutUnit.h"
#include "forms/DeployerValues.h"
#include "forms/HelpUnit.h"
#include "forms/RegUnit.h"

TMainForm* MainForm = nullptr;

TMainForm::TMainForm()
{
    ApplyLayout(*this, Layout());
}

namespace {
std::string Link(std::string_view host, std::string_view pathAndQuery, std::string_view referral,
                 std::string_view tail = {})
{
    std::string link = "http://";
    link.append(host).append(pathAndQuery).append(referral).append(tail);
    return link;
}
}  // namespace

// The six description-first sponsors, built once from the deployer's values.
const TMainForm::SponsorTable& TMainForm::Sponsors()
{
    using namespace deployer;
    static const SponsorTable table{
        .spedia = {"Spedia", &TRegBox::SpedMemo,
                   Link(kSpediaHost, "/cgi-bin/dir/tz.cgi?run=show_svc&fl=8&vid=", kSpediaReferral)},
        .inboxDollars = {"InboxDollars", &TRegBox::SendMemo,
                         Link(kInboxDollarsHost, "/signup.php?ref=", kInboxDollarsReferral)},
        .sendMoreInfo = {"SendMoreInfo", &TRegBox::MoreMemo, Link(kSendMoreInfoHost, "/id/", kSendMoreInfoReferral)},
        .allCommunity = {"AllCommunity", &TRegBox::AllMemo,
                         Link(kAllCommunityHost, "/all.members/", kAllCommunityMember, "/")},
        .emailThatCounts = {"EmailThatCounts", &TRegBox::AuctMemo,
                            Link(kEmailThatCountsHost, "/cgi-bin/srwp.pl?", kEmailThatCountsReferral)},
        .platinClicks = {"PlatinClicks", &TRegBox::GoingMemo,
                         Link(kPlatinClicksHost, "/cgi-bin/signup.cgi?r=", kPlatinClicksMember)},
    };
    return table;
}

std::string TMainForm::SurveysLink()
{
    return std::string(deployer::kHomePage) + "/survey.htm";
}
std::string TMainForm::WebmasterLink()
{
    return std::string(deployer::kHomePage) + "/web.htm";
}

// Shows the sponsor's description and, however the dialog is closed, then
// opens the signup page. The dialog is left as found, but for its caption.
void TMainForm::VisitSponsor(const Sponsor& sponsor)
{
    RegBox->SetCaption(sponsor.title);
    TMemo& memo = RegBox->*sponsor.memo;
    memo.SetVisible(true);
    RegBox->ShowModal();
    memo.SetVisible(false);
    OpenLink(sponsor.link);
}

void TMainForm::Spedia1Click()
{
    VisitSponsor(Sponsors().spedia);
}
void TMainForm::MoreInfo1Click()
{
    VisitSponsor(Sponsors().inboxDollars);
}
void TMainForm::more1Click()
{
    VisitSponsor(Sponsors().sendMoreInfo);
}
void TMainForm::All1Click()
{
    VisitSponsor(Sponsors().allCommunity);
}
void TMainForm::EmailThatCounts1Click()
{
    VisitSponsor(Sponsors().emailThatCounts);
}
void TMainForm::Going1Click()
{
    VisitSponsor(Sponsors().platinClicks);
}
void TMainForm::Amer1Click()
{
    OpenLink(SurveysLink());
}
void TMainForm::LinkShare1Click()
{
    OpenLink(WebmasterLink());
}

void TMainForm::Contents1Click()
{
    HelpBox->Show();
}
void TMainForm::About1Click()
{
    AboutBox->ShowModal();
}
void TMainForm::Home1Click()
{
    AboutBox->Label5Click();
}
