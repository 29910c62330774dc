// Property sheets and their pages, with the wizard mode: pages are made from dialog templates and
// activated one at a time; OK applies every page that was shown; a wizard moves with Back, Next
// and Finish as the pages allow.
#pragma once

#include "Dialog.h"

#include <vector>

// Sheet and page flags (the platform's values).
constexpr DWORD PSH_DEFAULT = 0x00000000;
constexpr DWORD PSH_PROPTITLE = 0x00000001;
constexpr DWORD PSH_USEHICON = 0x00000002;
constexpr DWORD PSH_PROPSHEETPAGE = 0x00000008;
constexpr DWORD PSH_WIZARDHASFINISH = 0x00000010;
constexpr DWORD PSH_WIZARD = 0x00000020;
constexpr DWORD PSH_USEPSTARTPAGE = 0x00000040;
constexpr DWORD PSH_NOAPPLYNOW = 0x00000080;
constexpr DWORD PSH_HASHELP = 0x00000200;
constexpr DWORD PSH_MODELESS = 0x00000400;
constexpr DWORD PSH_WIZARD97_OLD = 0x00002000;
constexpr DWORD PSH_WIZARD97 = 0x01000000;
constexpr DWORD PSP_DEFAULT = 0x00000000;
constexpr DWORD PSP_USETITLE = 0x00000008;
constexpr DWORD PSP_HASHELP = 0x00000020;

// Wizard buttons and the buttons PressButton presses.
constexpr DWORD PSWIZB_BACK = 0x00000001;
constexpr DWORD PSWIZB_NEXT = 0x00000002;
constexpr DWORD PSWIZB_FINISH = 0x00000004;
constexpr DWORD PSWIZB_DISABLEDFINISH = 0x00000008;
constexpr int PSBTN_BACK = 0;
constexpr int PSBTN_NEXT = 1;
constexpr int PSBTN_FINISH = 2;
constexpr int PSBTN_OK = 3;
constexpr int PSBTN_APPLYNOW = 4;
constexpr int PSBTN_CANCEL = 5;

// Command ids of the sheet's own buttons, and its tab control.
constexpr int ID_APPLY_NOW = 0x3021;
constexpr int ID_WIZBACK = 0x3023;
constexpr int ID_WIZNEXT = 0x3024;
constexpr int ID_WIZFINISH = 0x3025;
constexpr int AFX_IDC_TAB_CONTROL = 0x3020;

// Messages a page sends its sheet.
constexpr UINT PSM_SETCURSEL = WM_USER + 101;
constexpr UINT PSM_CHANGED = WM_USER + 104;
constexpr UINT PSM_CANCELTOCLOSE = WM_USER + 107;
constexpr UINT PSM_UNCHANGED = WM_USER + 109;
constexpr UINT PSM_SETTITLE = WM_USER + 111;
constexpr UINT PSM_SETWIZBUTTONS = WM_USER + 112;
constexpr UINT PSM_PRESSBUTTON = WM_USER + 113;
constexpr UINT PSM_SETFINISHTEXT = WM_USER + 115;
constexpr UINT PSM_GETTABCONTROL = WM_USER + 116;

struct PROPSHEETPAGE {
    DWORD dwSize;
    DWORD dwFlags;
    HINSTANCE hInstance;
    LPCSTR pszTemplate;
    HICON hIcon;
    LPCSTR pszTitle;
    LPARAM lParam;
};

struct PROPSHEETHEADER {
    DWORD dwSize;
    DWORD dwFlags;
    HWND hwndParent;
    HINSTANCE hInstance;
    HICON hIcon;
    LPCSTR pszCaption;
    UINT nPages;
    UINT nStartPage;
};

class CPropertySheet;

class CPropertyPage : public CDialog {
    DECLARE_DYNAMIC(CPropertyPage)
public:
    CPropertyPage();
    explicit CPropertyPage(UINT nIDTemplate, UINT nIDCaption = 0);
    explicit CPropertyPage(LPCTSTR lpszTemplateName, UINT nIDCaption = 0);

    PROPSHEETPAGE m_psp{};

    // Activation: TRUE accepts; FALSE skips the page (a wizard goes on in the same direction).
    virtual BOOL OnSetActive();
    // Leaving the page: FALSE keeps it (the default takes the controls' values).
    virtual BOOL OnKillActive();
    // OK or Apply of the sheet, for every page that was shown: FALSE keeps the sheet open.
    virtual BOOL OnApply();
    virtual void OnReset();
    virtual BOOL OnQueryCancel();
    // Wizard moves: 0 goes on, -1 stays, a template id goes to that page.
    virtual LRESULT OnWizardBack();
    virtual LRESULT OnWizardNext();
    virtual BOOL OnWizardFinish();
    void OnOK() override;
    void OnCancel() override;

    // Marks the page changed (the sheet's Apply button follows).
    void SetModified(BOOL bChanged = TRUE);
    void CancelToClose();
    BOOL IsModified() const { return m_bModified; }
    // The tab caption: the page's title (m_psp with PSP_USETITLE), its caption string, or the template's caption.
    CString GetCaption() const;

protected:
    BOOL m_bFirstSetActive = TRUE;
    BOOL m_bModified = FALSE;
    CString m_strCaption;
    friend class CPropertySheet;
};

class CPropertySheet : public CWnd {
    DECLARE_DYNAMIC(CPropertySheet)
public:
    CPropertySheet();
    explicit CPropertySheet(UINT nIDCaption, CWnd* pParentWnd = nullptr, UINT iSelectPage = 0);
    explicit CPropertySheet(LPCTSTR pszCaption, CWnd* pParentWnd = nullptr, UINT iSelectPage = 0);
    ~CPropertySheet() override;

    PROPSHEETHEADER m_psh{};

    void AddPage(CPropertyPage* pPage);
    void RemovePage(CPropertyPage* pPage);
    void RemovePage(int nPage);
    int GetPageCount() const;
    CPropertyPage* GetPage(int nPage) const;
    CPropertyPage* GetActivePage() const;
    int GetActiveIndex() const;
    int GetPageIndex(CPropertyPage* pPage) const;
    BOOL SetActivePage(int nPage);
    BOOL SetActivePage(CPropertyPage* pPage);
    void SetTitle(LPCTSTR lpszText, UINT nStyle = 0);
    void SetWizardMode();
    void SetWizardButtons(DWORD dwFlags);
    void SetFinishText(LPCTSTR lpszText);
    void PressButton(int nButton);
    CTabCtrl* GetTabControl() const;
    BOOL IsWizard() const { return (m_psh.dwFlags & (PSH_WIZARD | PSH_WIZARD97_OLD | PSH_WIZARD97)) != 0; }

    // Modal: IDOK, IDCANCEL, or ID_WIZFINISH for a finished wizard; -1 when a page cannot be made.
    virtual INT_PTR DoModal();
    virtual BOOL Create(CWnd* pParentWnd = nullptr, DWORD dwStyle = static_cast<DWORD>(-1), DWORD dwExStyle = 0);
    void EndDialog(int nEndID);
    virtual BOOL OnInitDialog();
    BOOL PreTranslateMessage(MSG* pMsg) override;

    CWnd* m_pParentWnd = nullptr;

protected:
    // The Apply button applied every page; the sheet stays open.
    virtual void OnApplied() {}

    afx_msg void OnClose();
    afx_msg LRESULT OnSetWizButtons(WPARAM, LPARAM);
    afx_msg LRESULT OnChanged(WPARAM, LPARAM);
    afx_msg LRESULT OnUnchanged(WPARAM, LPARAM);
    afx_msg LRESULT OnPressButton(WPARAM, LPARAM);
    afx_msg LRESULT OnSetCurSel(WPARAM, LPARAM);
    afx_msg void OnTabChanging(NMHDR*, LRESULT*);
    afx_msg void OnTabChange(NMHDR*, LRESULT*);
    afx_msg void OnOkButton();
    afx_msg void OnCancelButton();
    afx_msg void OnApplyButton();
    afx_msg void OnBackButton();
    afx_msg void OnNextButton();
    afx_msg void OnFinishButton();

private:
    BOOL CreateSheetWindow(CWnd* pParentWnd, bool modal);
    BOOL ActivatePage(int index, int direction);
    bool ApplyAll();
    void Layout();
    int PageIndexOfTemplate(UINT id) const;

    std::vector<CPropertyPage*> m_pages;
    CString m_strCaption;
    int m_active = -1;
    UINT m_startPage = 0;
    DWORD m_wizButtons = PSWIZB_NEXT;
    int m_result = -1;
    bool m_ended = false;
    void* m_modalLoop = nullptr;
    CFont* m_pFont = nullptr;
    CRect m_pageRect;
    CString m_finishText;
    DECLARE_MESSAGE_MAP()
};
