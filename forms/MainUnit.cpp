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

const TMainForm::Sponsor& TMainForm::SpediaSponsor()
{
    static const Sponsor s{
        "Spedia", &TRegBox::SpedMemo,
        Link(deployer::kSpediaHost, "/cgi-bin/dir/tz.cgi?run=show_svc&fl=8&vid=", deployer::kSpediaReferral)};
    return s;
}

const TMainForm::Sponsor& TMainForm::InboxDollarsSponsor()
{
    static const Sponsor s{"InboxDollars", &TRegBox::SendMemo,
                           Link(deployer::kInboxDollarsHost, "/signup.php?ref=", deployer::kInboxDollarsReferral)};
    return s;
}

const TMainForm::Sponsor& TMainForm::SendMoreInfoSponsor()
{
    static const Sponsor s{"SendMoreInfo", &TRegBox::MoreMemo,
                           Link(deployer::kSendMoreInfoHost, "/id/", deployer::kSendMoreInfoReferral)};
    return s;
}

const TMainForm::Sponsor& TMainForm::AllCommunitySponsor()
{
    static const Sponsor s{"AllCommunity", &TRegBox::AllMemo,
                           Link(deployer::kAllCommunityHost, "/all.members/", deployer::kAllCommunityMember, "/")};
    return s;
}

const TMainForm::Sponsor& TMainForm::EmailThatCountsSponsor()
{
    static const Sponsor s{
        "EmailThatCounts", &TRegBox::AuctMemo,
        Link(deployer::kEmailThatCountsHost, "/cgi-bin/srwp.pl?", deployer::kEmailThatCountsReferral)};
    return s;
}

const TMainForm::Sponsor& TMainForm::PlatinClicksSponsor()
{
    static const Sponsor s{"PlatinClicks", &TRegBox::GoingMemo,
                           Link(deployer::kPlatinClicksHost, "/cgi-bin/signup.cgi?r=", deployer::kPlatinClicksMember)};
    return s;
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
    VisitSponsor(SpediaSponsor());
}
void TMainForm::MoreInfo1Click()
{
    VisitSponsor(InboxDollarsSponsor());
}
void TMainForm::more1Click()
{
    VisitSponsor(SendMoreInfoSponsor());
}
void TMainForm::All1Click()
{
    VisitSponsor(AllCommunitySponsor());
}
void TMainForm::EmailThatCounts1Click()
{
    VisitSponsor(EmailThatCountsSponsor());
}
void TMainForm::Going1Click()
{
    VisitSponsor(PlatinClicksSponsor());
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
