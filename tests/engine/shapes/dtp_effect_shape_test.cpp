/*
 * Tests a shape that carries a list of effects, from list handling and registry lookup through
 * painting, XML and undo to packing an effect into a string. When an effect is enabled, the shape
 * is drawn into a buffer, the effects run over it in list order, and mirroring follows. An effect
 * may read a copy of the picture taken before the effects or after one of them, chosen by its
 * source index. The fixture joins the shape to a fake document with its own storage, which
 * collects change notices, undo commands and archive streams.
 */
#include "engine/shapes/dtp_effect_shape.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include "../fake_shape_document.h"
#include "../render_test_shapes.h"
#include "../shape_test_classes.h"
#include "engine/effects/effect_class_registry.h"
#include "engine/shapes/dtp_command.h"
#include "engine/shapes/dtp_group_shape.h"
#include "engine/shapes/shape_class_registry.h"
#include "engine/storage/xml_values.h"
#include "engine/storage/zs_storage.h"
#include "platform/resamplers.h"

namespace {

using namespace engine;
using enginetest::FakeShapeDocument;
using enginetest::FillShape;
using enginetest::MakeFill;
using enginetest::XmlOf;
using enginetest::XorEffect;
using platform::TBitmap32;
using platform::TColor32;

// An effect with an archive stream of its own and a curb it needs.
class FrameEffect : public TdtpEffect {
 public:
  // The name also feeds EffectName, which drops the leading "Tdtp" and the trailing "Effect" and
  // so gives "Border".
  static constexpr const char* kClassName = "TdtpBorderEffect";
  const char* ClassName() const override { return kClassName; }
  void GetResourceNames(std::vector<std::string>& names) const override {
    if (!resource.empty()) names.push_back(resource);
  }
  // The width is added to the values passed in, not assigned, so curbs already asked for by others
  // are kept.
  void AdjustCurbs(float& left, float& top, float& right, float& bottom) const override {
    left += width;
    top += width;
    right += width;
    bottom += width;
  }
  void SaveToXml(pugi::xml_node node) override {
    // The base part goes first, and LoadFromXml below mirrors it. Without the base calls the class
    // name, the enabled state and the source would be lost.
    TdtpEffect::SaveToXml(node);
    WriteString(node, "Resource", resource);
    // The default 0 matches the one in LoadFromXml, so a width of 0 survives a round trip whether
    // or not it is written.
    WriteFloat(node, "Width", width, 0);
  }
  void LoadFromXml(pugi::xml_node node) override {
    TdtpEffect::LoadFromXml(node);
    resource = ReadString(node, "Resource", "");
    width = static_cast<float>(ReadFloat(node, "Width", 0));
  }
  std::string resource;
  float width = 0;
};

void WriteStream(TzsStorage& storage, const std::string& name, const std::string& data) {
  platform::TMemoryStream in(std::vector<uint8_t>(data.begin(), data.end()));
  storage.WriteStream(name, in);
}

std::string ReadStream(TzsStorage& storage, const std::string& name) {
  platform::TMemoryStream out;
  storage.ReadStream(name, out);
  return std::string(out.Bytes().begin(), out.Bytes().end());
}

TdtpPaintInfo InfoAt(float scale) {
  // The returned info holds just a pointer to the resampler. Being static, the resampler outlives
  // this call and every paint that uses it.
  static const platform::TLinearResampler linear;
  TdtpPaintInfo info;
  info.Scale = scale;
  info.Resampler = &linear;
  return info;
}

class EffectShapes : public ::testing::Test {
 protected:
  void SetUp() override {
    InitShapeClasses();
    InitEffectClasses();
    RegisterShapeClass<FillShape>();
    // SetUp runs before each test, so the same names are registered again and again. That does no
    // harm, since a name already known keeps its first entry.
    RegisterEffectClass<XorEffect>(1);
    RegisterEffectClass<FrameEffect>(1);
    doc.storage = &storage;
    shape = MakeFill(0, 0, 10, 5);
    shape->SetDocument(&doc);
  }

  template <typename T = XorEffect>
  T* Add(bool enabled = true) {
    // The cast holds only if the registry creates a T for T::kClassName, so a class has to be
    // registered in SetUp before it is added this way.
    return static_cast<T*>(shape->AddNewEffect(&FindEffectClass(T::kClassName), enabled));
  }

  // Plays the recorded commands back, last first, the way the document undoes.
  void Undo() {
    // Taking the list out first keeps the loop independent of whatever the document records while
    // the commands run.
    std::vector<TdtpCommand> commands = std::move(doc.undo);
    doc.undo.clear();
    doc.undoOn = false;
    doc.undoing = true;
    for (auto it = commands.rbegin(); it != commands.rend(); ++it)
      EXPECT_TRUE(shape->ApplyCommand(*it));
    doc.undoing = false;
    doc.undoOn = true;
  }

  TBitmap32 Render() {
    // The 10 by 5 mm shape at scale 2 fills this 20 by 10 target exactly, which gives the 200
    // pixels compared further down.
    TBitmap32 target(20, 10);
    shape->PaintTo(target, {0, 0, 10, 5}, false, InfoAt(2));
    return target;
  }

  // The shape is declared last and so destroyed first, before the document and storage it is
  // attached to.
  TzsStorage storage;
  FakeShapeDocument doc;
  std::unique_ptr<FillShape> shape;
};

TEST_F(EffectShapes, OnlyAnEnabledEffectMakesTheShapeBuffer) {
  Render();
  EXPECT_FALSE(shape->IsBuffered());
  // A disabled effect stays in the list but must cost nothing: no buffer and no paint call.
  XorEffect* effect = Add(false);
  Render();
  EXPECT_FALSE(shape->IsBuffered());
  EXPECT_EQ(effect->paints, 0);
  effect->SetEnabled(true);
  const TBitmap32 target = Render();
  EXPECT_TRUE(shape->IsBuffered());
  EXPECT_EQ(effect->paints, 1);
  // Red with its colour inverted.
  EXPECT_EQ(target.Pixel(3, 3), TColor32{0xFF00FFFFu});
}

TEST_F(EffectShapes, EachEffectReadsTheSourceItNames) {
  XorEffect* a = Add();
  XorEffect* b = Add();
  XorEffect* c = Add();
  // This mask flips just the lowest colour byte, so the result of effect A can be predicted as the
  // plain pixel XOR 0xFF.
  a->mask = 0x000000FF;
  a->SetSource(TdtpEffect::kPreEffectSource);
  // Source 0 is the picture as effect A left it, not the shape as first drawn.
  b->SetSource(0);
  c->SetSource(2);  // itself: no copy exists yet
  const TBitmap32 plain = [&] {
    FillShape alone;
    alone.SetDocBounds(0, 0, 10, 5);
    // A shape without effects paints straight to the target, so a buffer has to be forced to get a
    // plain picture to compare with.
    alone.SetForceBuffer(true);
    TBitmap32 t(20, 10);
    alone.PaintTo(t, {0, 0, 10, 5}, false, InfoAt(2));
    // The buffer is returned as a copy, because the shape that owns it dies at the end of the
    // lambda.
    return *alone.Buffer();
  }();
  Render();
  ASSERT_TRUE(a->sawSource);
  EXPECT_EQ(a->seen.Width(), plain.Width());
  EXPECT_TRUE(std::equal(plain.Bits(), plain.Bits() + 200, a->seen.Bits()));
  ASSERT_TRUE(b->sawSource);
  // Exactly the rendering with effect A alone.
  for (int i = 0; i < 200; ++i) ASSERT_EQ(b->seen.Bits()[i], plain.Bits()[i] ^ 0xFF);
  EXPECT_FALSE(c->sawSource);
  // The copies live only while the effects run.
  EXPECT_EQ(shape->PreEffectBitmap(), nullptr);
  EXPECT_EQ(b->SourceBitmap(), nullptr);
}

TEST_F(EffectShapes, EffectsRunBeforeTheMirroring) {
  class CornerEffect : public TdtpEffect {
   public:
    void PaintEffect(TBitmap32& bitmap, const TdtpPaintInfo&) override {
      // The effect marks the top left pixel of a 20 pixel wide buffer. If mirroring comes later,
      // the mark lands at x = 19; in the other order it would stay at 0.
      bitmap.SetPixel(0, 0, platform::clGreen32);
    }
  };
  // AddEffect takes a finished object, so this local class needs no registry entry.
  shape->AddEffect(std::make_unique<CornerEffect>());
  shape->SetMirrored(true);
  const TBitmap32 target = Render();
  EXPECT_EQ(target.Pixel(19, 0), platform::clGreen32);
  EXPECT_EQ(target.Pixel(0, 0), platform::clRed32);
}

TEST_F(EffectShapes, EffectsWidenTheCurbsAndTheBuffer) {
  FrameEffect* frame = Add<FrameEffect>();
  frame->width = 1;
  // The width is a plain member whose change notifies nobody, so the shape has to be told to work
  // out its curbs again.
  shape->Refresh();
  EXPECT_EQ(shape->EffectiveCurbs().Left, 1);
  Render();
  // With a curb of 1 mm on each side the area is 12 by 7 mm, which at scale 2 gives 24 by 14
  // pixels.
  EXPECT_EQ(shape->Buffer()->Width(), 24);
  EXPECT_EQ(shape->Buffer()->Height(), 14);
}

TEST_F(EffectShapes, SavingWritesOneEffectElementPerEffectAfterTheShapesOwn) {
  Add(true)->SetSource(-1);
  Add(false);
  pugi::xml_document document;
  pugi::xml_node node = document.append_child("shape");
  shape->SaveToXml(node);
  std::vector<pugi::xml_node> effects;
  for (pugi::xml_node e : node.children("Effect")) effects.push_back(e);
  ASSERT_EQ(effects.size(), 2u);
  // Index counts from 1 in the XML, while GetEffects counts from 0.
  EXPECT_EQ(effects[0].attribute("Index").as_int(), 1);
  EXPECT_EQ(effects[1].attribute("Index").as_int(), 2);
  EXPECT_EQ(std::string(node.last_child().previous_sibling().name()), "Effect");
  EXPECT_EQ(ReadString(effects[0], "Enabled", ""), "True");
  EXPECT_EQ(ReadString(effects[0], "Source", ""), "-1");
  // Disabled with no source: only the class name.
  int elements = 0;
  for (pugi::xml_node child : effects[1].children()) {
    ++elements;
    EXPECT_EQ(std::string(child.name()), "ClassName");
  }
  EXPECT_EQ(elements, 1);
  EXPECT_EQ(ReadString(effects[1], "ClassName", ""), "TdtpXorEffect");

  FillShape copy;
  copy.LoadFromXml(node);
  ASSERT_EQ(copy.GetEffectCount(), 2);
  EXPECT_STREQ(copy.GetEffects(0)->ClassName(), "TdtpXorEffect");
  EXPECT_TRUE(copy.GetEffects(0)->Enabled());
  EXPECT_EQ(copy.GetEffects(0)->Source(), -1);
  EXPECT_FALSE(copy.GetEffects(1)->Enabled());
  // Comparing the saved text of both shapes also covers fields that are not checked one by one.
  EXPECT_EQ(XmlOf(copy), XmlOf(*shape));
  // Loading again replaces the list.
  copy.LoadFromXml(node);
  EXPECT_EQ(copy.GetEffectCount(), 2);
}

TEST_F(EffectShapes, UnknownEffectClassesLoadAsPlainEffects) {
  pugi::xml_document document;
  pugi::xml_node node = document.append_child("shape");
  // The element name is in lower case here and is still found. An unknown class must not stop
  // loading: a plain effect takes its place and keeps the common settings.
  pugi::xml_node effect = node.append_child("effect");
  AddNode(effect, "ClassName").text().set("TdtpNoSuchEffect");
  AddNode(effect, "Enabled").text().set("True");
  TdtpEffectShape loaded;
  loaded.LoadFromXml(node);
  ASSERT_EQ(loaded.GetEffectCount(), 1);
  EXPECT_STREQ(loaded.GetEffects(0)->ClassName(), "TdtpEffect");
  EXPECT_TRUE(loaded.GetEffects(0)->Enabled());
}

TEST_F(EffectShapes, RegistriesKnowTheEngineClasses) {
  EXPECT_STREQ(FindShapeClass("TdtpEffectShape").Create()->ClassName(), "TdtpEffectShape");
  EXPECT_STREQ(FindShapeClass("TdtpGroupShape").Create()->ClassName(), "TdtpGroupShape");
  EXPECT_STREQ(FindEffectClass("TdtpXorEffect").Create()->ClassName(), "TdtpXorEffect");
  EXPECT_EQ(FindEffectClass("TdtpXorEffect").Flag, 1);
  EXPECT_EQ(FindEffectClass("TdtpEffect").Flag, 0);
  // Class names are compared with case, so this spelling is unknown and falls back to TdtpEffect.
  EXPECT_STREQ(FindEffectClass("tdtpxoreffect").Create()->ClassName(), "TdtpEffect");
  // A second registration under a known name is ignored, so the flag stays 1 and does not become
  // 7.
  RegisterEffectClass({"TdtpXorEffect", 7, [] { return std::make_unique<TdtpEffect>(); }});
  EXPECT_EQ(FindEffectClass("TdtpXorEffect").Flag, 1);
  EXPECT_EQ(FrameEffect().EffectName(), "Border");
  EXPECT_EQ(TdtpEffect().EffectName(), "");
}

TEST_F(EffectShapes, ListOperationsKeepOrderAndRefuseBadIndexes) {
  XorEffect* a = Add();
  FrameEffect* f = Add<FrameEffect>();
  XorEffect* b = Add();
  EXPECT_EQ(shape->FindEffect<FrameEffect>(), f);
  // The search accepts derived classes, so asking for the base class returns the first effect in
  // the list.
  EXPECT_EQ(shape->FindEffect<TdtpEffect>(), a);
  EXPECT_TRUE(shape->HasEffect<XorEffect>());
  EXPECT_EQ(shape->IndexOfEffect(b), 2);
  EXPECT_EQ(shape->IndexOfEffect(nullptr), -1);
  EXPECT_EQ(shape->GetEffects(3), nullptr);
  EXPECT_EQ(b->GetIndex(), 2);
  doc.undo.clear();
  // The list a, f, b becomes f, b, a. Exchanging 0 and 1 then gives b, f, a.
  shape->MoveEffectToEnd(0);
  EXPECT_EQ(shape->GetEffects(2), a);
  shape->ExchangeEffects(0, 1);
  EXPECT_EQ(shape->GetEffects(0), b);
  EXPECT_EQ(shape->GetEffects(1), f);
  // Equal indexes and indexes out of range are ignored. The empty undo list below also shows that
  // valid reordering is not recorded.
  shape->ExchangeEffects(1, 1);
  shape->ExchangeEffects(1, 5);
  shape->MoveEffectToEnd(-1);
  EXPECT_TRUE(doc.undo.empty());
  // With three effects, 3 would still append, but 4 would leave a gap, so the insert is refused
  // and returns null.
  EXPECT_EQ(shape->InsertEffect(4, std::make_unique<XorEffect>()), nullptr);
  EXPECT_EQ(shape->GetEffectCount(), 3);
  EXPECT_EQ(shape->AddEffect(nullptr), -1);
  EXPECT_EQ(shape->AddNewEffect(nullptr, true), nullptr);
  // The result is the index the effect had before it was removed.
  EXPECT_EQ(shape->RemoveEffect(f), 1);
  EXPECT_EQ(shape->GetEffectCount(), 2);
  // Clearing the shapes empties the effect list as well as the children.
  shape->ClearShapes();
  EXPECT_EQ(shape->GetEffectCount(), 0);
}

TEST_F(EffectShapes, ResourceNamesListChildrenThenEffects) {
  auto child = std::make_unique<enginetest::ResourceShape>();
  child->resources = {"child.png"};
  shape->AddShape(std::move(child));
  Add<FrameEffect>()->resource = "frame.png";
  std::vector<std::string> names;
  shape->GetResourceNames(names);
  EXPECT_EQ(names, (std::vector<std::string>{"child.png", "frame.png"}));
}

TEST_F(EffectShapes, SourceChangesNotifyTheShapeAndInvalidateItsBuffer) {
  XorEffect* effect = Add();
  Render();
  ASSERT_TRUE(shape->BufferValid());
  // Adding the effect and painting may already have sent notices, so the list is cleared to see
  // just those caused by SetSource.
  doc.changed.clear();
  effect->SetSource(TdtpEffect::kPreEffectSource);
  EXPECT_FALSE(shape->BufferValid());
  EXPECT_EQ(doc.changed, (std::vector<TdtpShape*>{shape.get()}));
  // Painting makes the buffer valid again. Without this the next check would pass even if
  // SetEnabled did nothing to it.
  Render();
  effect->SetEnabled(false);
  EXPECT_FALSE(shape->BufferValid());
}

TEST_F(EffectShapes, UndoOfInsertDeleteAndPropertyChangesRestoresTheXml) {
  Add();
  Add<FrameEffect>()->SetSource(-1);
  doc.undo.clear();
  const std::string before = XmlOf(*shape);

  Add();
  ASSERT_EQ(doc.undo.size(), 1u);
  EXPECT_EQ(doc.undo[0].Kind, ckEffectInsert);
  // Undoing an insert takes no more than the index of the new effect, here 2 after the two
  // existing ones.
  EXPECT_EQ(doc.undo[0].Value, "2");
  Undo();
  EXPECT_EQ(XmlOf(*shape), before);
  ASSERT_EQ(doc.redo.size(), 1u);
  EXPECT_EQ(doc.redo[0].Kind, ckEffectDelete);
  // Redo entries from the first part are dropped, so that they do not mix with those of the next
  // steps.
  doc.redo.clear();

  shape->GetEffects(1)->SetSource(0);
  shape->GetEffects(1)->SetEnabled(false);
  ASSERT_EQ(doc.undo.size(), 2u);
  EXPECT_EQ(doc.undo[0].Kind, ckEffectProperty);
  // Effect properties are addressed by list index, a dot and the name. The index is right only
  // while the list has the same order as when the command was recorded, which is one more reason
  // to play commands back last first.
  EXPECT_EQ(doc.undo[0].PropertyName, "1.Source");
  EXPECT_EQ(doc.undo[0].Value, "-1");
  EXPECT_EQ(doc.undo[1].PropertyName, "1.Enabled");
  EXPECT_EQ(doc.undo[1].Value, "True");
  Undo();
  EXPECT_EQ(XmlOf(*shape), before);

  shape->DeleteEffect(0);
  ASSERT_EQ(doc.undo.size(), 1u);
  EXPECT_EQ(doc.undo[0].Kind, ckEffectDelete);
  // A delete command keeps the index in the property name, because its value is taken by the class
  // name needed to create the effect again.
  EXPECT_EQ(doc.undo[0].PropertyName, "0");
  EXPECT_EQ(doc.undo[0].Value, "TdtpXorEffect");
  Undo();
  EXPECT_EQ(XmlOf(*shape), before);
}

TEST_F(EffectShapes, DeletingAnEffectKeepsItsOwnStreamOnlyInTheUndoCommand) {
  FrameEffect* frame = Add<FrameEffect>();
  frame->resource = "TMP0000001.png";
  WriteStream(storage, "TMP0000001.png", "frame pixels");
  doc.undo.clear();
  shape->DeleteEffect(0);
  EXPECT_FALSE(storage.StreamExists("TMP0000001.png"));
  Undo();
  ASSERT_EQ(shape->GetEffectCount(), 1);
  // The cast is valid because undo created the effect through the registry from its recorded class
  // name.
  EXPECT_EQ(static_cast<FrameEffect*>(shape->GetEffects(0))->resource, "TMP0000001.png");
  EXPECT_EQ(ReadStream(storage, "TMP0000001.png"), "frame pixels");

  // Without undo the stream goes all the same.
  doc.undoOn = false;
  // The undo above filled the redo list, so it is emptied to show that the deletion itself records
  // nothing.
  doc.redo.clear();
  shape->DeleteEffect(0);
  EXPECT_FALSE(storage.StreamExists("TMP0000001.png"));
  EXPECT_TRUE(doc.undo.empty());
  EXPECT_TRUE(doc.redo.empty());
}

TEST_F(EffectShapes, EffectStringsCarryStreamsAndXml) {
  FrameEffect* frame = Add<FrameEffect>();
  frame->resource = "TMP0000002.png";
  frame->width = 2.5f;
  WriteStream(storage, "TMP0000002.png", "bytes");
  const std::string packed = EffectToString(*frame);

  TzsStorage other;
  FakeShapeDocument otherDoc;
  otherDoc.storage = &other;
  TdtpEffectShape target;
  // The target's document has a different storage, so the bytes found there can only have come
  // from the packed string. The document is attached before loading because the streams are
  // unpacked into its storage.
  target.SetDocument(&otherDoc);
  FrameEffect* copy =
      static_cast<FrameEffect*>(target.InsertEffect(0, std::make_unique<FrameEffect>()));
  LoadEffectFromString(*copy, packed);
  EXPECT_EQ(copy->resource, "TMP0000002.png");
  EXPECT_EQ(copy->width, 2.5f);
  EXPECT_TRUE(copy->Enabled());
  EXPECT_EQ(ReadStream(other, "TMP0000002.png"), "bytes");
  LoadEffectFromString(*copy, "");
  EXPECT_EQ(copy->width, 2.5f);
  // Cutting three bytes off the end leaves incomplete data, which is reported by an exception.
  EXPECT_THROW(LoadEffectFromString(*copy, packed.substr(0, packed.size() - 3)),
               std::runtime_error);

  // Assign copies through the XML.
  FrameEffect assigned;
  // The receiving effect has no document, so what arrives are the values held in the XML, among
  // them the name of the stream.
  assigned.Assign(*frame);
  EXPECT_EQ(assigned.width, 2.5f);
  EXPECT_EQ(assigned.resource, "TMP0000002.png");
}

}  // namespace
