/*
 * Builds the four tabs that edit a memo shape and carries values both ways. Load reads the shape's
 * values into the controls; after that, user actions go to FCommands, except on the gradient tab,
 * where TFrmDegradats edits the shape itself. The alignment has no field of its own: in each row
 * of three buttons the disabled one is the current choice, and StyleControls reads it back from
 * there. For spelling, the panel passes itself to TMemoSpellWalk as the text box to read, select
 * in and correct.
 */
#include "editor/ui/properties/memo_panel.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QVBoxLayout>

#include "album/shapes/memo_shape.h"
#include "editor/properties/text_edit_texts.h"
#include "editor/properties/text_panel_values.h"
#include "editor/spelling/hunspell_checker.h"
#include "editor/ui/colours/color_led.h"
#include "editor/ui/properties/form_word_suggestions.h"
#include "editor/ui/properties/frm_degradats.h"
#include "editor/ui/properties/text_font_row.h"
#include "editor/ui/properties/text_panel_pager.h"
#include "foundation/settings/connect_settings.h"
#include "foundation/ui/dialog_runner.h"

namespace editor {
namespace {

// The alignment codes of the buttons left, centre and right.
constexpr std::array<uint8_t, 3> kAlignCodes = {0, 2, 1};

QPushButton* Button(QWidget* owner, const char* name, const char* text) {
  auto* button = new QPushButton(QString::fromUtf8(text), owner);
  button->setObjectName(name);
  return button;
}

// The current one is the disabled button.
void DisableCurrent(const std::array<QPushButton*, 3>& buttons, int current) {
  // An index outside 0 to 2 leaves all three buttons enabled.
  for (int i = 0; i < 3; ++i) buttons[i]->setEnabled(i != current);
}

// Turns a stored code into a button position, the reverse of kAlignCodes: code 2 gives button 1,
// the centre, and code 1 gives button 2, the right. An unknown code falls back to the left button.
int ButtonOfAlignment(uint8_t alignment) {
  for (int i = 0; i < 3; ++i)
    if (kAlignCodes[i] == alignment) return i;
  return 0;
}

}  // namespace

// FCommands is ready before the pages are built, because FontPage already hands it to the font
// row.
TMemoPanel::TMemoPanel(TPropertyFrameModel& frame, const std::filesystem::path& texturesFolder,
                       QWidget* owner)
    : QWidget(owner), FCommands(frame) {
  setObjectName("PEditMemo");
  FGradient = new TFrmDegradats(texturesFolder, this);
  FGradient->setObjectName("FrmDegradatsMemo");
  QTabWidget* pager = TextPanelPager(*this, "PCMemo");
  pager->addTab(ContentPage(), "Contenido");
  pager->addTab(FontPage(), "Fuente");
  pager->addTab(FGradient, "Degradados");
  pager->addTab(AlignmentPage(), QString::fromUtf8("Alineación"));
  FColor = new TColorLed("FontColorMulti", this);
  QPushButton* colorButton = LayOutTextPanel(*this, pager, "BColorMemo", FColor);
  connect(colorButton, &QPushButton::clicked, this, [this] { ChooseColor(); });
}

QWidget* TMemoPanel::ContentPage() {
  auto* page = new QWidget(this);
  page->setObjectName("TSContenidoMemo");
  FText = new QPlainTextEdit(page);
  FText->setObjectName("MMemo");
  // Replaces the edit's standard menu: Qt then only emits customContextMenuRequested, which opens
  // FPopup below.
  FText->setContextMenuPolicy(Qt::CustomContextMenu);
  FPopup = new QMenu(FText);
  FPopup->setObjectName("PUM");
  // PreparePopup finds these two actions by position, so copy must stay first and paste second.
  QAction* copy = FPopup->addAction("Copiar");
  copy->setObjectName("PUMCopy");
  QAction* paste = FPopup->addAction("Pegar");
  paste->setObjectName("PUMPaste");
  FLanguage = new QComboBox(page);
  FLanguage->setObjectName("CBLangMemo");
  // The position in this list is what SpellingLanguageOf receives, so reordering the names would
  // change the language checked.
  FLanguage->addItems({"Castellano", "Ingles", "Catalan", "Euskera", "Gallego"});
  auto* spell = Button(page, "BwordSpellCheck", "Iniciar corrector");
  auto* grid = new QGridLayout(page);
  grid->addWidget(FText, 0, 0, 1, 2);
  grid->addWidget(new QLabel("Idioma:", page), 1, 0);
  grid->addWidget(FLanguage, 1, 1);
  grid->addWidget(spell, 2, 0, 1, 2);

  // Fires for typing, pasting and spelling corrections alike, so the whole text is sent on each
  // change.
  connect(FText, &QPlainTextEdit::textChanged, this,
          [this] { FCommands.SetText(FText->toPlainText().toStdString()); });
  connect(FText, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { PreparePopup().popup(FText->mapToGlobal(at)); });
  connect(copy, &QAction::triggered, FText, &QPlainTextEdit::copy);
  connect(paste, &QAction::triggered, FText, &QPlainTextEdit::paste);
  // The settings are read again on each click, and the checker lives only for that one walk.
  connect(spell, &QPushButton::clicked, this, [this] {
    THunspellChecker checker(foundation::TConnectSettings::Read().SpellingFolder);
    SpellCheckMemo(checker);
  });
  return page;
}

QWidget* TMemoPanel::FontPage() {
  auto* page = new QWidget(this);
  page->setObjectName("TSFuenteMemo");
  FFont =
      new TTextFontRow({"cmbFuente", "edsize", "bold", "italic", "underline", "shadow"}, 1, page);
  auto* byDefault = Button(page, "BFontDefault", "Predeterminar");
  byDefault->setToolTip(QString::fromUtf8(
      "Pulsa aquí para que los actuales atributos de texto se apliquen por defecto en las "
      "nuevas cajas de texto que incorpores a tu proyecto"));
  auto* layout = new QVBoxLayout(page);
  layout->addWidget(FFont);
  layout->addWidget(byDefault);

  FFont->Drive(FCommands, OnSizeAdvice);
  // The style is collected at the click, so it reflects the controls as they stand then, not as
  // they were loaded.
  connect(byDefault, &QPushButton::clicked, this,
          [this] { FCommands.SetDefaultTextStyle(StyleControls()); });
  return page;
}

QWidget* TMemoPanel::AlignmentPage() {
  auto* page = new QWidget(this);
  page->setObjectName("TSAlineacionMemo");
  FWordWrap = new QCheckBox(QString::fromUtf8("Salto de línea automático"), page);
  FWordWrap->setObjectName("chkAutoAlign");
  FAlign = {Button(page, "btnAlignLeft", "Izquierda"), Button(page, "btnAlignCenter", "Centro"),
            Button(page, "btnAlignRight", "Derecha")};
  FVertAlign = {Button(page, "btnAlignSup", "Superior"), Button(page, "btnAlignMid", "Centro"),
                Button(page, "btnAlignInf", "Inferior")};
  auto* grid = new QGridLayout(page);
  grid->addWidget(FWordWrap, 0, 0, 1, 3);
  for (int i = 0; i < 3; ++i) {
    grid->addWidget(FAlign[i], 1, i);
    grid->addWidget(FVertAlign[i], 2, i);
    // The buttons move only when the command reports success; otherwise the previous choice stays
    // the disabled one. Button 1 sends code 2.
    connect(FAlign[i], &QPushButton::clicked, this, [this, i] {
      if (FCommands.SetAlignment(kAlignCodes[i])) DisableCurrent(FAlign, i);
    });
    // Unlike the horizontal codes, the vertical ones equal the button positions: 0 top, 1 centre,
    // 2 bottom.
    connect(FVertAlign[i], &QPushButton::clicked, this, [this, i] {
      if (FCommands.SetVertAlign(static_cast<uint8_t>(i))) DisableCurrent(FVertAlign, i);
    });
  }
  grid->setRowStretch(3, 1);
  connect(FWordWrap, &QCheckBox::clicked, this, [this](bool on) { FCommands.SetWordWrap(on); });
  return page;
}

// The horizontal alignment needs translating from its code to a button, while the vertical one is
// used directly as the position.
void TMemoPanel::Load(album::TMemoShape& memo) {
  const TMemoValues v = MemoValuesOf(memo);
  FGradient->SetShape(&memo);
  FFont->Show(v.Font);
  FFont->SetFontEnabled(v.FontEnabled);
  FColor->SetColor(v.Font.Color);
  {
    const QSignalBlocker blocker(FWordWrap);
    FWordWrap->setChecked(v.WordWrap);
  }
  DisableCurrent(FAlign, ButtonOfAlignment(v.Alignment));
  DisableCurrent(FVertAlign, v.VertAlign);
  // Holds until the end of the method. Without it setPlainText would emit textChanged and send the
  // loaded text straight back through FCommands.SetText.
  const QSignalBlocker blocker(FText);
  FText->setPlainText(QString::fromStdString(v.Text));
  FText->selectAll();
}

void TMemoPanel::FillFonts(const QStringList& families) { FFont->FillFonts(families); }

void TMemoPanel::ForgetGradient() { FGradient->SetShape(nullptr); }

void TMemoPanel::FocusText() {
  FText->setFocus();
  FText->selectAll();
}

// Run before each opening, since selection and clipboard change in between. A clipboard holding
// only a picture has no text, so paste is hidden.
QMenu& TMemoPanel::PreparePopup() {
  const QList<QAction*> actions = FPopup->actions();
  actions[0]->setVisible(FText->textCursor().hasSelection());
  actions[1]->setVisible(!QApplication::clipboard()->text().isEmpty());
  return *FPopup;
}

// AlignDisabled marks the current alignment: with centred text it is false, true, false.
TMemoStyleControls TMemoPanel::StyleControls() const {
  TMemoStyleControls c;
  c.Size = static_cast<float>(FFont->SizeEdit().value());
  c.Bold = FFont->Down(engine::fsBold);
  c.Italic = FFont->Down(engine::fsItalic);
  c.Underline = FFont->Down(engine::fsUnderline);
  c.Shadow = FFont->ShadowDown();
  for (int i = 0; i < 3; ++i) c.AlignDisabled[i] = !FAlign[i]->isEnabled();
  c.WordWrap = FWordWrap->isChecked();
  return c;
}

// A cancelled dialog returns before either the LED or the memo is touched.
void TMemoPanel::ChooseColor() {
  platform::TColor color = FColor->Color();
  if (!SelectColor(this, color)) return;
  FColor->SetColor(color);
  FCommands.SetFontColor(color);
}

// The walk reaches the text through Text, Select and ReplaceSelection; the panel inherits
// ISpellTextBox privately, so only its own members can pass it on like this. Only
// ESpellingUnavailable becomes a message; other exceptions leave the method.
void TMemoPanel::SpellCheckMemo(ISpellChecker& checker) {
  TMemoSpellWalk walk(checker, TFormWordSuggestions::GetInstance());
  try {
    walk.Run(*this, SpellingLanguageOf(FLanguage->currentIndex()));
  } catch (const ESpellingUnavailable& e) {
    foundation::DialogRunner().MessageDlg(
        QString::fromStdString(TextEditText("IDS_186") + e.what()),
        foundation::TMsgDlgType::mtError, QMessageBox::Ok, this);
  }
}

// UTF-16 is used because QTextCursor counts positions in the same units; a character outside the
// basic plane takes two in both.
std::u16string TMemoPanel::Text() const { return FText->toPlainText().toStdU16String(); }

// The first setPosition moves anchor and cursor together, the second only the cursor. Start 5 with
// length 3 leaves the anchor at 5 and the cursor at 8.
void TMemoPanel::Select(size_t start, size_t length) {
  QTextCursor cursor = FText->textCursor();
  cursor.setPosition(static_cast<int>(start));
  cursor.setPosition(static_cast<int>(start + length), QTextCursor::KeepAnchor);
  FText->setTextCursor(cursor);
}

// insertText removes the selected text first, and inserts at the cursor when nothing is selected.
// The resulting textChanged passes the correction on to FCommands.
void TMemoPanel::ReplaceSelection(const std::u16string& text) {
  FText->textCursor().insertText(QString::fromStdU16String(text));
}

}  // namespace editor
