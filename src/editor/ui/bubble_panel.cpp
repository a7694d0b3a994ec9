/*
 * Builds the property panel of a bubble and sends edits on as commands. The constructor makes
 * three tabs with the colour rows below them, so the colours stay in view whichever tab is open.
 * Load copies a bubble's values into the controls; text, font and colour handlers pass changes to
 * FCommands, while the gradient page gets the shape itself.
 */
#include "editor/ui/bubble_panel.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QVBoxLayout>

#include "album/shapes/bubble_shape.h"
#include "editor/properties/text_panel_values.h"
#include "editor/ui/color_led.h"
#include "editor/ui/frm_degradats.h"
#include "editor/ui/text_font_row.h"
#include "editor/ui/text_panel_pager.h"

namespace editor {

TBubblePanel::TBubblePanel(TPropertyFrameModel& frame, const std::filesystem::path& texturesFolder,
                           QWidget* owner)
    : QWidget(owner), FCommands(frame) {
  setObjectName("PeditBubble");
  // Made before the pager because the third tab takes it.
  FGradient = new TFrmDegradats(texturesFolder, this);
  FGradient->setObjectName("FrmDegradatsBubble");
  QTabWidget* pager = TextPanelPager(*this, "PCBubble");
  pager->addTab(ContentPage(), "Contenido");
  pager->addTab(FontPage(), "Fuente");
  pager->addTab(FGradient, "Degradados");
  auto* colors = new QVBoxLayout;
  AddColor(*colors, "BColor1", "Color del fondo", "BackColorBubble", FBack,
           &TBubbleCommands::SetBackColor);
  AddColor(*colors, "BColor2", "Color del marco", "MarcColorBubble", FOutline,
           &TBubbleCommands::SetOutlineColor);
  AddColor(*colors, "BColor3", "Color del texto", "FontColorBubble", FFontColor,
           &TBubbleCommands::SetFontColor);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(pager);
  layout->addLayout(colors);
}

QWidget* TBubblePanel::ContentPage() {
  auto* page = new QWidget(this);
  page->setObjectName("TSContenidoBubble");
  FText = new QPlainTextEdit(page);
  FText->setObjectName("MBubble");
  (new QVBoxLayout(page))->addWidget(FText);
  // Runs at each change of the text, whether typed or set by code, so Load has to block it.
  connect(FText, &QPlainTextEdit::textChanged, this,
          [this] { FCommands.SetText(FText->toPlainText().toStdString()); });
  return page;
}

QWidget* TBubblePanel::FontPage() {
  FFont = new TTextFontRow({"cmbfuenteBubble", "edsizebubble", "boldbubble", "italicbubble",
                            "underlinebubble", "shadowbubble"},
                           1, this);
  FFont->OnFont = [this](const std::string& name) { FCommands.SetFontName(name); };
  // The row is handed what SetFontSize returned, so it learns the outcome of the size it asked
  // for.
  FFont->OnSize = [this](float points) { FFont->SizeApplied(FCommands.SetFontSize(points)); };
  FFont->OnStyle = [this](engine::TFontStyles bit, bool down) { FCommands.SetStyleBit(bit, down); };
  FFont->OnShadow = [this](bool down) { FCommands.SetShadow(down); };
  return FFont;
}

void TBubblePanel::AddColor(QVBoxLayout& rows, const char* name, const char* text,
                            const char* ledName, TColorLed*& led,
                            void (TBubbleCommands::*apply)(platform::TColor)) {
  auto* button = new QPushButton(text, this);
  button->setObjectName(name);
  // Fills the caller's member through the reference. This must come before the connect below,
  // whose lambda copies the pointer as it is then.
  led = new TColorLed(ledName, this);
  auto* line = new QHBoxLayout;
  line->addWidget(button);
  line->addWidget(led);
  rows.addLayout(line);
  connect(button, &QPushButton::clicked, this, [this, led, apply] {
    // The choice starts from the led's colour; when SelectColor returns false neither the led nor
    // the bubble changes.
    platform::TColor color = led->Color();
    if (!SelectColor(this, color)) return;
    led->SetColor(color);
    (FCommands.*apply)(color);
  });
}

void TBubblePanel::Load(album::TBubbleShape& bubble) {
  const TBubbleValues v = BubbleValuesOf(bubble);
  FGradient->SetShape(&bubble);
  FFont->Show(v.Font);
  FFontColor->SetColor(v.Font.Color);
  FBack->SetColor(v.Back);
  FOutline->SetColor(v.Outline);
  // setPlainText emits textChanged, which would send the loaded text back as a command. The
  // blocker silences FText until Load returns.
  const QSignalBlocker blocker(FText);
  FText->setPlainText(QString::fromStdString(v.Text));
  FText->selectAll();
}

void TBubblePanel::FillFonts(const QStringList& families) { FFont->FillFonts(families); }

void TBubblePanel::FocusText() {
  // With the whole text selected, the first key typed replaces it.
  FText->setFocus();
  FText->selectAll();
}

}  // namespace editor
