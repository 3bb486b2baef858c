#include "forms/HelpUnit.h"

#include "forms/HelpText.h"

THelpBox* HelpBox = nullptr;

THelpBox::THelpBox()
{
    ApplyLayout(*this, Layout());
}

const FormLayout<THelpBox>& THelpBox::Layout()
{
    static const ComponentDecl<THelpBox> kComponents[] = {
        {.props = {.name = "SecretPanel1", .bounds = {0, 0, 278, 265}, .color = clInfoBk, .alignClient = true},
         .kind = SecretPanelSpec<THelpBox>{.slot = &THelpBox::SecretPanel1,
                                           .lines = InformationText,
                                           .interval = 100,
                                           .cycled = true,
                                           .active = true}},
    };
    static const FormLayout<THelpBox> kLayout{
        .form = {.caption = "Information",
                 .clientWidth = 278,
                 .clientHeight = 265,
                 .left = 275,
                 .top = 132,
                 .borderStyle = TFormBorderStyle::bsSingle,
                 .borderIcons = biSystemMenu | biMinimize,
                 .formStyle = TFormStyle::fsStayOnTop},
        .components = kComponents,
    };
    return kLayout;
}
