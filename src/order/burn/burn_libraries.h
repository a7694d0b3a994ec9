#pragma once

// libisofs declares its burn_source in the global namespace, libburn its own in namespace burn:
// the same C structure, handed from one library to the other. libisofs.h takes the fixed-width
// integers as given.
#include <cstdint>
#include <libburn/libburn.h>
#include <libisofs/libisofs.h>

#include <string>

#include "platform/shared_library.h"

namespace order {

// The functions of libburn and libisofs the disc burner calls, loaded when the first burner is
// made rather than at start: few orders go to a disc, and the headers give only the types and
// constants.
class TBurnLibraries {
 public:
  static constexpr const char* kBurnSoname = "libburn.so.4";
  static constexpr const char* kIsoSoname = "libisofs.so.6";

  // The process's libraries, loaded on the first call from any thread and never closed. Raises
  // platform::ELibraryUnavailable while one cannot be loaded (a later call tries again).
  static const TBurnLibraries& Shared();

  // Loads both libraries and resolves every function; raises platform::ELibraryUnavailable
  // naming the library, and the function when one is missing.
  TBurnLibraries(const std::string& burnSoname, const std::string& isoSoname);

  decltype(&burn::burn_disc_add_session) BurnDiscAddSession = nullptr;
  decltype(&burn::burn_disc_available_space) BurnDiscAvailableSpace = nullptr;
  decltype(&burn::burn_disc_create) BurnDiscCreate = nullptr;
  decltype(&burn::burn_disc_free) BurnDiscFree = nullptr;
  decltype(&burn::burn_disc_get_profile) BurnDiscGetProfile = nullptr;
  decltype(&burn::burn_disc_get_status) BurnDiscGetStatus = nullptr;
  decltype(&burn::burn_disc_write) BurnDiscWrite = nullptr;
  decltype(&burn::burn_drive_cancel) BurnDriveCancel = nullptr;
  decltype(&burn::burn_drive_get_adr) BurnDriveGetAdr = nullptr;
  decltype(&burn::burn_drive_get_status) BurnDriveGetStatus = nullptr;
  decltype(&burn::burn_drive_get_write_speed) BurnDriveGetWriteSpeed = nullptr;
  decltype(&burn::burn_drive_info_forget) BurnDriveInfoForget = nullptr;
  decltype(&burn::burn_drive_info_free) BurnDriveInfoFree = nullptr;
  decltype(&burn::burn_drive_release) BurnDriveRelease = nullptr;
  decltype(&burn::burn_drive_scan) BurnDriveScan = nullptr;
  decltype(&burn::burn_drive_scan_and_grab) BurnDriveScanAndGrab = nullptr;
  decltype(&burn::burn_drive_set_speed) BurnDriveSetSpeed = nullptr;
  decltype(&burn::burn_drive_wrote_well) BurnDriveWroteWell = nullptr;
  decltype(&burn::burn_finish) BurnFinish = nullptr;
  decltype(&burn::burn_initialize) BurnInitialize = nullptr;
  decltype(&burn::burn_msgs_obtain) BurnMsgsObtain = nullptr;
  decltype(&burn::burn_msgs_set_severities) BurnMsgsSetSeverities = nullptr;
  decltype(&burn::burn_session_add_track) BurnSessionAddTrack = nullptr;
  decltype(&burn::burn_session_create) BurnSessionCreate = nullptr;
  decltype(&burn::burn_session_free) BurnSessionFree = nullptr;
  decltype(&burn::burn_source_free) BurnSourceFree = nullptr;
  decltype(&burn::burn_track_create) BurnTrackCreate = nullptr;
  decltype(&burn::burn_track_define_data) BurnTrackDefineData = nullptr;
  decltype(&burn::burn_track_free) BurnTrackFree = nullptr;
  decltype(&burn::burn_track_set_source) BurnTrackSetSource = nullptr;
  decltype(&burn::burn_write_opts_free) BurnWriteOptsFree = nullptr;
  decltype(&burn::burn_write_opts_new) BurnWriteOptsNew = nullptr;
  decltype(&burn::burn_write_opts_set_multi) BurnWriteOptsSetMulti = nullptr;
  decltype(&burn::burn_write_opts_set_perform_opc) BurnWriteOptsSetPerformOpc = nullptr;
  decltype(&burn::burn_write_opts_set_simulate) BurnWriteOptsSetSimulate = nullptr;
  decltype(&burn::burn_write_opts_set_underrun_proof) BurnWriteOptsSetUnderrunProof = nullptr;
  decltype(&burn::burn_write_opts_set_write_type) BurnWriteOptsSetWriteType = nullptr;

  decltype(&::iso_error_to_msg) IsoErrorToMsg = nullptr;
  decltype(&::iso_finish) IsoFinish = nullptr;
  decltype(&::iso_image_create_burn_source) IsoImageCreateBurnSource = nullptr;
  decltype(&::iso_image_get_root) IsoImageGetRoot = nullptr;
  decltype(&::iso_image_new) IsoImageNew = nullptr;
  decltype(&::iso_image_set_volume_id) IsoImageSetVolumeId = nullptr;
  decltype(&::iso_image_unref) IsoImageUnref = nullptr;
  decltype(&::iso_init) IsoInit = nullptr;
  decltype(&::iso_set_local_charset) IsoSetLocalCharset = nullptr;
  decltype(&::iso_set_msgs_severities) IsoSetMsgsSeverities = nullptr;
  decltype(&::iso_tree_add_node) IsoTreeAddNode = nullptr;
  decltype(&::iso_write_opts_free) IsoWriteOptsFree = nullptr;
  decltype(&::iso_write_opts_new) IsoWriteOptsNew = nullptr;
  decltype(&::iso_write_opts_set_joliet) IsoWriteOptsSetJoliet = nullptr;
  decltype(&::iso_write_opts_set_rockridge) IsoWriteOptsSetRockridge = nullptr;

 private:
  platform::TSharedLibrary FBurn;
  platform::TSharedLibrary FIso;
};

}  // namespace order
