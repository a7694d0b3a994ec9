/*
 * Opens a product template or a saved project and makes its resources ready for the browsers.
 * OpenTemplate reads the version, opens the package, prepares the browsers, makes a new album if
 * it has a host, and then fills the browsers. OpenProject unpacks the project first, because that
 * tells which template to open, then runs OpenTemplate without a host and builds the document from
 * the project itself. Preparing comes before filling, since it extracts the thumbnails and
 * pictures that are listed afterwards. Both steps need FTemplate to be set and do nothing when no
 * browsers are installed.
 */
#include <algorithm>
#include <cctype>

#include "album/document/document.h"
#include "album/document/file_name_part.h"
#include "album/effects/void_ima.h"
#include "editor/facade/application_facade_he.h"
#include "packages/image_package.h"
#include "packages/project_package.h"
#include "packages/resource_package.h"
#include "packages/template_package.h"

namespace editor {

namespace fs = std::filesystem;

namespace {

const std::vector<std::string> kClipartExtensions{".PNG", ".JNG"};
const std::vector<std::string> kFrameExtensions{".PNG", ".JNG", ".MNG"};
const std::vector<std::string> kMaskExtensions{".PNG", ".JNG"};
const std::vector<std::string> kShapeExtensions{".WMF", ".EMF"};

// Codes passed to PackageProgress to tell which work is running. The product's templates and the
// user's own templates share one code.
constexpr uint8_t kProgressBackgrounds = 8;
constexpr uint8_t kProgressTemplates = 9;
constexpr uint8_t kProgressCovers = 10;
constexpr uint8_t kProgressOpenTemplate = 11;
constexpr uint8_t kProgressShapes = 14;
constexpr uint8_t kProgressMasks = 15;

// The "thumbnails" subfolder the template and cover browsers list.
fs::path ThumbsFolderOf(const fs::path& folder) { return folder / ".thumbs"; }

std::string LowerCase(std::string text) {
  // The lambda takes unsigned char because tolower is undefined for negative values, which bytes
  // above 127 would be where char is signed.
  std::ranges::transform(text, text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

bool IsAlbumArchive(const std::string& extension) {
  return packages::TNVB::IsExt2(extension) || packages::TNVB::IsCompiledExt(extension);
}

// The plain files of a folder; none when it is missing.
std::vector<fs::path> FilesOf(const fs::path& folder) {
  std::vector<fs::path> files;
  std::error_code error;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder, error))
    if (entry.is_regular_file(error) && !entry.is_symlink(error)) files.push_back(entry.path());
  // Directory iteration has no defined order, so sorting makes the result the same on each run.
  std::ranges::sort(files);
  return files;
}

// The folder's packages of the extension; none when the folder is missing.
std::vector<fs::path> PackagesIn(const fs::path& folder, const std::string& extension) {
  std::error_code error;
  // Checked first so that FilesWithExt is called just for a folder that exists.
  if (!fs::is_directory(folder, error)) return {};
  return packages::TNVB::FilesWithExt(folder, extension);
}

// A missing source still creates the target and copies nothing. Files of the same name are
// replaced, so among several calls on one target the last one wins. A failed copy throws and
// leaves the earlier copies in place.
void CopyFilesInto(const fs::path& source, const fs::path& target) {
  fs::create_directories(target);
  for (const fs::path& file : FilesOf(source))
    fs::copy_file(file, target / file.filename(), fs::copy_options::overwrite_existing);
}

}  // namespace

// The caller gets the cover growth of the template, while resultCode comes from unpacking the
// project. If building the document throws, the packages opened so far stay in FProject and
// FTemplate until CloseProject.
TCoverGrowth ApplicationFacadeHE::OpenProject(const fs::path& projectFile,
                                              const fs::path& templatesFolder,
                                              bool templateIsVersion2, IDocumentHost& host,
                                              const persist::TPersists::TErrorEvent& onLoadError,
                                              int32_t& resultCode) {
  HookPackageProgress();
  FProject = Persistence().UnpackProject(projectFile, resultCode);
  const std::string extension = projectFile.extension().string();
  const bool archive = IsAlbumArchive(extension);
  // For an archive the template comes from the customer's product choice, so SetProduct has to be
  // called before an archive is opened.
  if (archive) FProject->TemplatePackage = FProduct.Chosen.TemplateFileName;
  const fs::path templateFile =
      TemplateFileIn(templatesFolder, FProject->TemplatePackage, templateIsVersion2);
  // The null host keeps OpenTemplate from making a new album, as the document is built from the
  // project further down.
  const TCoverGrowth growth = OpenTemplate(templateFile, nullptr, onLoadError);
  if (archive) {
    // The folder carries the project's stem, the same name that is given to BuildDocumentView as
    // the definition: "Viaje.nvc2" uses "Viaje" under the working folder. The pictures must be
    // copied there before the document is built.
    const fs::path projectFolder = packages::TNVC::GetWorkDir() / projectFile.stem();
    UnpackTemplateImages(packages::TNVT::GetUserTemplatesDir() / templateFile.stem(),
                         projectFolder);
    CopyResourcesToPackage(projectFolder);
  }
  // The extension is lowered first, so upper-case spellings of the project extension count as
  // well.
  const bool imagesStayInStore = LowerCase(extension) == packages::TNVC::GetProjectExt() || archive;
  SetDocument(BuildDocumentView({projectFile.stem().string(), &host, onLoadError, false,
                                 imagesStayInStore, FProject->PackageFile, FProject->PackageFile}),
              host);
  return growth;
}

TCoverGrowth ApplicationFacadeHE::OpenTemplate(const fs::path& templateFile, IDocumentHost* host,
                                               const persist::TPersists::TErrorEvent& onLoadError) {
  const int32_t version = packages::TNVT::ReadPackageVersion(templateFile);
  // The version opens features in steps: 1 has neither signed resources nor cover growth, 2 and 3
  // have signed resources, and 4 or more has both.
  const bool resourcesSigned = version >= 2;
  TCoverGrowth growth;  // older templates do not grow the cover
  if (version >= 4)
    growth.ExtraCoverWidthPerPage =
        packages::TNVT::ReadCoverParams(templateFile, growth.BasePageNumber, growth.BaseCoverWidth);

  // The relay ignores the code it receives and reports the template-opening code instead. It
  // captures nothing, which lets it convert to the plain function pointer that HookProgress takes.
  HookProgress([](ApplicationFacade& facade, uint8_t, bool& abort, int64_t done, int64_t total) {
    facade.PackageProgress(kProgressOpenTemplate, abort, done, total);
  });
  int32_t resultCode = 0;
  try {
    FTemplate = Persistence().OpenTemplatePackage(templateFile, resultCode);
  } catch (...) {
    // The usual hook is restored on the failing path too; otherwise later package work would still
    // be reported as opening a template.
    HookPackageProgress();
    throw;
  }
  HookPackageProgress();

  const fs::path placeholder =
      packages::TNVT::GetUserTemplatesDir() / templateFile.stem() / "voidima.png";
  std::error_code error;
  // This setting is static and shared by the whole process. It is written in both cases so that a
  // template without its own placeholder does not keep the one of the template opened before.
  album::TVoidIma::SetDefVoidImaPath(fs::is_regular_file(placeholder, error)
                                         ? placeholder.string()
                                         : album::TVoidIma::GetDefGenericVoidImaPath());

  CreateBrowsers();
  if (host) {
    // The album's definition and pictures come from the template's resource package.
    const fs::path resources = FTemplate->ResourcePackage;
    SetDocument(
        CreateDocumentView(resources.stem().string(), *host, onLoadError,
                           templateFile.extension() == packages::TNVC::GetProjectExt(), resources),
        *host);
  }
  // Filled last, after the thumbnails are extracted and, with a host, after the new album is in
  // place.
  FillBrowsers(resourcesSigned);
  return growth;
}

void ApplicationFacadeHE::CreateBrowsers() {
  // The helpers called below use FBrowsers without a test of their own and rely on this one.
  if (!FBrowsers) return;
  const fs::path myTemplates = FTemplate->GetMyTemplatesDir();
  fs::create_directories(myTemplates);
  CreatePackageBrowser({TBrowserKind::Templates, FTemplate->GetTemplatesDir(), "TDOPageTemplate"},
                       kProgressTemplates);
  CreatePackageBrowser({TBrowserKind::UserTemplates, myTemplates, "TDOPageTemplate", true},
                       kProgressTemplates);
  CreatePackageBrowser({TBrowserKind::Covers, FTemplate->GetCoversDir(), "TDOPageTemplate"},
                       kProgressCovers);
  // The packages lie in the backgrounds folder, but the browser is pointed at the low folder, so
  // the two arguments differ here. For shapes and masks they are the same folder.
  CreateImagePackageBrowser(
      {TBrowserKind::Backgrounds, FTemplate->GetBackgroundsLowDir(), "TDOFondo"},
      FTemplate->GetBackgroundsDir(), kProgressBackgrounds);
  // Cliparts, like the frames below, are prepared directly, with no package to unpack first.
  FBrowsers->Prepare({TBrowserKind::Cliparts, packages::TNVT::GetClipartsDir(), "TDOClipartShape"});
  CreateImagePackageBrowser(
      {TBrowserKind::Shapes, packages::TNVT::GetMetafilesDir(), "TDOFormasShape"},
      packages::TNVT::GetMetafilesDir(), kProgressShapes);
  FBrowsers->Prepare(
      {TBrowserKind::Frames, packages::TNVT::GetFramesDir(), "TDOFXFrame", false, true});
  CreateImagePackageBrowser(
      {TBrowserKind::Masks, packages::TNVT::GetMasksDir(), "TDOFXMascara", false, true, true},
      packages::TNVT::GetMasksDir(), kProgressMasks);
}

// The browser is given a copy of the setup in which the folder alone is changed, to the
// thumbnails: "/t/pages" is listed as "/t/pages/.thumbs".
void ApplicationFacadeHE::CreatePackageBrowser(const TBrowserSetup& setup, uint8_t progressCode) {
  packages::TNVB extractor;
  // Capturing this is sound because the extractor is local and ends before the facade can.
  extractor.OnProgress = [this](uint8_t code, bool& abort, int64_t done, int64_t total) {
    PackageProgress(code, abort, done, total);
  };
  const fs::path thumbs = ThumbsFolderOf(setup.Folder);
  extractor.ExtractThumbsOfFolder(setup.Folder, thumbs, true, progressCode);
  TBrowserSetup listed = setup;
  listed.Folder = thumbs;
  FBrowsers->Prepare(listed);
}

void ApplicationFacadeHE::CreateImagePackageBrowser(const TBrowserSetup& setup,
                                                    const fs::path& packagesFolder,
                                                    uint8_t progressCode) {
  UnpackImagePackages(packagesFolder, progressCode);
  FBrowsers->Prepare(setup);
}

void ApplicationFacadeHE::UnpackImagePackages(const fs::path& folder, uint8_t progressCode) {
  const std::vector<fs::path> packageFiles = PackagesIn(folder, packages::TNVR::GetExt());
  std::error_code error;
  // Decided once before the loop, so a low folder that appears while the first package is unpacked
  // does not change the treatment of the packages after it. When the folder is already there,
  // UnpackLow is still called for each package, with extract false, and no entries are renamed.
  const bool extract = !fs::exists(folder / packages::TNVR::GetLowDirName(), error);
  const auto count = static_cast<int64_t>(packageFiles.size());
  for (int64_t i = 0; i < count; ++i) {
    bool abort = false;
    // Reported before the work on each package: three packages give 0, 1 and 2 of 3, that is 0, 33
    // and 66 percent. The abort flag is not read afterwards, so the loop runs to its end.
    PackageProgress(progressCode, abort, i, count);
    const fs::path& package = packageFiles[static_cast<size_t>(i)];
    packages::TNVR().UnpackLow(package, folder, extract);
    if (extract) packages::TNVB().RenameLowEntries(package);
  }
}

// The signed flag depends on the template's version for covers and backgrounds alone. Both
// template lists pass false, and the four shared resource folders pass true.
void ApplicationFacadeHE::FillBrowsers(bool resourcesSigned) {
  if (!FBrowsers) return;
  const std::vector<std::string>& pictures = GetImageExtensions();
  FBrowsers->LoadFolder(TBrowserKind::Templates, pictures, false);
  FBrowsers->LoadFolder(TBrowserKind::UserTemplates, pictures, false);
  FBrowsers->LoadFolder(TBrowserKind::Covers, pictures, resourcesSigned);
  LoadBackgrounds(resourcesSigned);
  FBrowsers->LoadFolder(TBrowserKind::Cliparts, kClipartExtensions, true);
  FBrowsers->LoadFolder(TBrowserKind::Shapes, kShapeExtensions, true);
  FBrowsers->LoadFolder(TBrowserKind::Frames, kFrameExtensions, true);
  FBrowsers->LoadFolder(TBrowserKind::Masks, kMaskExtensions, true);
}

void ApplicationFacadeHE::LoadBackgrounds(bool resourcesSigned) {
  const fs::path folder = FTemplate->GetBackgroundsLowDir();
  // The list lies beside the low folder, not in it: for "/x/low" it is "/x/config.txt". When
  // present, its names decide which backgrounds are shown and in which order; without it the whole
  // low folder is loaded.
  const fs::path config = folder.parent_path() / "config.txt";
  std::error_code error;
  if (!fs::is_regular_file(config, error)) {
    FBrowsers->LoadFolder(TBrowserKind::Backgrounds, GetImageExtensions(), resourcesSigned);
    return;
  }
  std::vector<fs::path> files;
  for (const std::string& name : FBrowsers->ReadFolderConfigNames(config)) {
    try {
      // Reducing the entry to its file name keeps the path inside the low folder. An exception
      // skips that entry and the loop goes on with the next.
      files.push_back(folder / album::FileNamePart(name));
    } catch (const std::exception&) {
      // A name that names no file in the folder is not listed.
    }
  }
  FBrowsers->LoadFileList(TBrowserKind::Backgrounds, files, resourcesSigned);
}

// Gathers pictures from three places into one picture folder of the project: the template package,
// the low backgrounds and the cover packages. A background replaces a picture of the same name
// that came from the template package.
void ApplicationFacadeHE::UnpackTemplateImages(const fs::path& templateFolder,
                                               const fs::path& projectFolder) {
  const std::string imaSrc = packages::TNVB::GetImaSrcName();
  const std::vector<fs::path> templates = PackagesIn(templateFolder, packages::TNVB::GetExt());
  packages::TNVB extractor;
  // Just the first package found in the template folder is used, and a folder without packages
  // skips this step.
  if (!templates.empty()) extractor.ExtractFolders(templates.front(), projectFolder, {imaSrc});
  CopyFilesInto(templateFolder / "fondos" / "low", projectFolder / imaSrc);
  for (const fs::path& cover : PackagesIn(templateFolder / "tapes", packages::TNVB::GetExt()))
    extractor.ExtractFolders(cover, projectFolder, {imaSrc});
}

void ApplicationFacadeHE::CopyResourcesToPackage(const fs::path& projectFolder) {
  // The four folders end up in the same picture folder that UnpackTemplateImages fills. They are
  // copied in this order, so on equal names a mask replaces a frame and a frame replaces a
  // clipart.
  for (const fs::path& folder :
       {packages::TNVT::GetClipartsDir(), packages::TNVT::GetMetafilesDir(),
        packages::TNVT::GetFramesDir(), packages::TNVT::GetMasksDir()})
    CopyFilesInto(folder, projectFolder / packages::TNVB::GetImaSrcName());
}

}  // namespace editor
