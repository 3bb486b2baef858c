// Windows and the application object: their state and rules in the model,
// their native side from the back end.
#include "toolkit/Forms.h"

#include "toolkit/Model.h"

TApplication* Application = nullptr;

TForm::TForm() : model_(std::make_unique<tk::FormModel>(*this))
{
    model_->peer = tk::backend::MakeForm(*model_);
}

TForm::~TForm()
{
    if (model_->inModal && model_->peer)
        model_->peer->EndModal();
    model_->peer.reset();
}

void TForm::ApplyProps(const TFormProps& props)
{
    tk::FormModel& f = *model_;
    f.props = props;
    f.caption = props.caption;
    // The main window is made to be shown at once; a window made after it
    // waits until it is first needed, so that the main window shows without
    // paying for the others' fonts, pictures and layouts.
    const bool mainMadeAlready = Application != nullptr && Application->MainForm() != nullptr;
    if (!mainMadeAlready)
        f.Realise();
}

void TForm::Loaded()
{
    tk::FormModel& f = *model_;
    f.loaded = true;
    if (f.realised)
        f.Layout();
}

std::string TForm::Caption() const
{
    return model_->caption;
}

void TForm::SetCaption(std::string_view caption)
{
    model_->caption = std::string(caption);
    model_->peer->CaptionChanged();
}

int TForm::ClientWidth() const
{
    model_->Realise();
    return model_->peer->ClientSize().width;
}

int TForm::ClientHeight() const
{
    model_->Realise();
    return model_->peer->ClientSize().height;
}

int TForm::Left() const
{
    model_->Realise();
    return model_->peer->Frame().left;
}

int TForm::Top() const
{
    model_->Realise();
    return model_->peer->Frame().top;
}

bool TForm::Visible() const
{
    return model_->peer->Shown();
}

bool TForm::ShowHint() const
{
    return model_->props.showHint;
}

std::string TForm::Hint() const
{
    return model_->props.hint;
}

TFormStyle TForm::FormStyle() const
{
    return model_->props.formStyle;
}

TFormBorderStyle TForm::BorderStyle() const
{
    return model_->props.borderStyle;
}

unsigned TForm::BorderIcons() const
{
    return model_->props.borderIcons;
}

double TForm::ScaleFactor() const
{
    model_->Realise();
    return model_->layoutScale;
}

double TForm::FontScale() const
{
    model_->Realise();
    return model_->fontScale;
}

TWindowHandle TForm::Handle() const
{
    model_->Realise();
    return model_->peer->Handle();
}

void TForm::Show()
{
    model_->Realise();
    model_->peer->Show();
}

TModalResult TForm::ShowModal()
{
    tk::FormModel& f = *model_;
    f.Realise();
    // One modal run of a window at a time, and none of a window already up.
    if (f.inModal || f.peer->Shown())
        return mrCancel;
    f.modalResult = mrNone;
    f.inModal = true;
    f.peer->RunModal();
    f.inModal = false;
    // Ends the run in case the loop was left for another reason (the
    // application ending) with the window still up.
    if (f.peer->Shown())
        f.peer->EndModal();
    return f.modalResult == mrNone ? mrCancel : f.modalResult;
}

void TForm::Close()
{
    model_->peer->RequestClose();
}

void TForm::SetModalResult(TModalResult result)
{
    model_->modalResult = result;
    if (result != mrNone && model_->inModal)
        Close();
}

TApplication::TApplication()
{
    Application = this;
    tk::backend::StartApplication();
}

TApplication::~TApplication()
{
    DestroyForms();
    if (Application == this)
        Application = nullptr;
    tk::backend::EndApplication();
}

void TApplication::Initialize()
{
    tk::backend::InitializeApplication();
}

std::string TApplication::Title() const
{
    return title_;
}

void TApplication::SetTitle(std::string_view title)
{
    title_ = std::string(title);
    tk::backend::ApplicationTitleChanged(title_);
}

void TApplication::SetIcon(const char* picture)
{
    tk::backend::SetApplicationIcon(picture);
}

void TApplication::Adopt(std::unique_ptr<TForm> form, std::function<void()> clearReference)
{
    // The first window made is the application's main window.
    if (forms_.empty())
        form->Model().isMain = true;
    forms_.push_back({std::move(form), std::move(clearReference)});
}

TForm* TApplication::MainForm() const
{
    return forms_.empty() ? nullptr : forms_.front().form.get();
}

std::vector<TForm*> TApplication::Forms() const
{
    std::vector<TForm*> forms;
    for (const Owned& o : forms_)
        forms.push_back(o.form.get());
    return forms;
}

namespace {

// Realises the first of the program's windows not realised yet, and comes
// back for the next one on a later turn of the event loop, so that input
// that came meanwhile is not kept waiting for them all.
void RealiseNextWindow(tk::FormModel& main)
{
    if (Application == nullptr)
        return;
    for (TForm* f : Application->Forms()) {
        tk::FormModel& form = f->Model();
        if (form.realised)
            continue;
        form.Realise();
        tk::backend::WhenSettled(main, [&main] { RealiseNextWindow(main); });
        return;
    }
}

}  // namespace

int TApplication::Run()
{
    if (TForm* main = MainForm()) {
        main->Show();
        // The other windows are realised once the main one has settled on
        // screen, while the program waits for input: the main window shows
        // without waiting for them, and each still comes up at its first
        // showing as fast as if it had been made with the main one.
        tk::FormModel& form = main->Model();
        tk::backend::WhenSettled(form, [&form] { RealiseNextWindow(form); });
    }
    return tk::backend::RunEventLoop();
}

void TApplication::DestroyForms()
{
    while (!forms_.empty()) {
        Owned last = std::move(forms_.back());
        forms_.pop_back();
        last.clearReference();
        last.form.reset();
    }
}
