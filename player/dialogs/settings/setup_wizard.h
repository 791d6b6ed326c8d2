#pragma once
// The four-page set-up wizard: video output, subtitle output and languages,
// and the speakers, in a normal or a high-quality mode. Its choices reach
// the options only at Finish (ApplyAll).
#include <initializer_list>
#include <utility>
#include <vector>

#include "platform/mfcwin/afxdlgs.h"

namespace OvMMPlayer::Option {

class Director;
class CWizPropSheet;

class IWizHandler {
public:
    virtual ~IWizHandler() = default;
    // Writes the page's choices into the options.
    virtual void Apply(CWizPropSheet* /*sheet*/) {}
    // The wizard switched to the page.
    virtual void OnEnter() {}
};

// A wizard page of radio groups, each bound to one choice, with its header
// texts and control texts from the language document.
class CWizPage : public CPropertyPage, public IWizHandler {
public:
    struct Group {
        int firstRadio;  // the group's radios follow it in tab order, one per choice
        int choice;
    };
    struct Label {
        int control;
        const wchar_t* path;
    };

    CWizPage(UINT templateId, const wchar_t* headerPath, const wchar_t* subtitlePath, std::vector<Group> groups,
             std::vector<Label> labels);
    int GetChoice(int group = 0) const { return m_groups[group].choice; }
    void SetChoice(int group, int choice) { m_groups[group].choice = choice; }
    CWizPropSheet* GetWizard() const;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnSetActive() override;
    LRESULT OnWizardNext() override;
    LRESULT OnWizardBack() override;
    BOOL OnWizardFinish() override;

    std::vector<Group> m_groups;

private:
    std::vector<Label> m_labels;
};

class CWizPageEntry : public CWizPage {
public:
    CWizPageEntry();
};

class CWizPageVideo : public CWizPage {
public:
    CWizPageVideo();
    void Apply(CWizPropSheet* sheet) override;
};

class CWizPageSubtitle : public CWizPage {
public:
    CWizPageSubtitle();
    void Apply(CWizPropSheet* sheet) override;
    void OnEnter() override;
};

class CWizPageSpeaker : public CWizPage {
public:
    CWizPageSpeaker();
    void Apply(CWizPropSheet* sheet) override;
};

class CWizPropSheet : public CPropertySheet {
public:
    // The options written at Finish are those of the director (the current
    // play view's when null).
    explicit CWizPropSheet(HBITMAP header, Director* director = nullptr);

    void ApplyAll();
    // 0 normal, 1 high quality: the entry page's choice when it was left by Next.
    int GetMode() const { return m_mode; }
    Director* GetDirector() const { return m_director; }
    CWizPageEntry entry;
    CWizPageVideo video;
    CWizPageSubtitle subtitle;
    CWizPageSpeaker speaker;

    BOOL OnInitDialog() override;
    // Back or Next from the page at index: sets the buttons and answers the
    // template of the page to go to, -1 to stay.
    LRESULT Navigate(int index, bool next);

private:
    Director* m_director;
    int m_mode = 0;
    IWizHandler* m_handlers[4];
};

}  // namespace OvMMPlayer::Option

// Runs the wizard modally with bitmap 228 as its header and applies its
// choices when it ends with Finish; nothing without the bitmap.
void RunSetupWizard();
