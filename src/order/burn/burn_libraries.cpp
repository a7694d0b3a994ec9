/*
 * Binds the disc burning and disc image libraries at run time instead of linking to them. The
 * constructor opens both by their sonames and then fills one function pointer per library
 * function, which the burning code calls through the shared instance. The two bindings, FBurn and
 * FIso, are opened before the first lookup, and each name is looked up in the library that exports
 * it.
 */
#include "order/burn/burn_libraries.h"

namespace order {

// The libraries are loaded at the first call, and the language guarantees that threads arriving
// together get one instance. If the constructor throws, the next call tries again.
const TBurnLibraries& TBurnLibraries::Shared() {
  // Never closed: a burner's thread may still run while the statics are destroyed.
  static const TBurnLibraries* libraries = new TBurnLibraries(kBurnSoname, kIsoSoname);
  return *libraries;
}

TBurnLibraries::TBurnLibraries(const std::string& burnSoname, const std::string& isoSoname)
    : FBurn(burnSoname, "disc burning library"), FIso(isoSoname, "disc image library") {
  // The text must be the exact exported C name. A lookup by name carries no types, so the member's
  // declared signature has to agree with the library's header; a mismatch would only show when the
  // function is called.
  FBurn.Resolve(BurnDiscAddSession, "burn_disc_add_session");
  FBurn.Resolve(BurnDiscAvailableSpace, "burn_disc_available_space");
  FBurn.Resolve(BurnDiscCreate, "burn_disc_create");
  FBurn.Resolve(BurnDiscFree, "burn_disc_free");
  FBurn.Resolve(BurnDiscGetProfile, "burn_disc_get_profile");
  FBurn.Resolve(BurnDiscGetStatus, "burn_disc_get_status");
  FBurn.Resolve(BurnDiscWrite, "burn_disc_write");
  FBurn.Resolve(BurnDriveCancel, "burn_drive_cancel");
  FBurn.Resolve(BurnDriveGetAdr, "burn_drive_get_adr");
  FBurn.Resolve(BurnDriveGetStatus, "burn_drive_get_status");
  FBurn.Resolve(BurnDriveGetWriteSpeed, "burn_drive_get_write_speed");
  FBurn.Resolve(BurnDriveInfoForget, "burn_drive_info_forget");
  FBurn.Resolve(BurnDriveInfoFree, "burn_drive_info_free");
  FBurn.Resolve(BurnDriveRelease, "burn_drive_release");
  FBurn.Resolve(BurnDriveScan, "burn_drive_scan");
  FBurn.Resolve(BurnDriveScanAndGrab, "burn_drive_scan_and_grab");
  FBurn.Resolve(BurnDriveSetSpeed, "burn_drive_set_speed");
  FBurn.Resolve(BurnDriveWroteWell, "burn_drive_wrote_well");
  FBurn.Resolve(BurnFinish, "burn_finish");
  // libburn must be initialised through this function before its other calls, and BurnFinish ends
  // its use.
  FBurn.Resolve(BurnInitialize, "burn_initialize");
  FBurn.Resolve(BurnMsgsObtain, "burn_msgs_obtain");
  FBurn.Resolve(BurnMsgsSetSeverities, "burn_msgs_set_severities");
  FBurn.Resolve(BurnSessionAddTrack, "burn_session_add_track");
  FBurn.Resolve(BurnSessionCreate, "burn_session_create");
  FBurn.Resolve(BurnSessionFree, "burn_session_free");
  FBurn.Resolve(BurnSourceFree, "burn_source_free");
  FBurn.Resolve(BurnTrackCreate, "burn_track_create");
  FBurn.Resolve(BurnTrackDefineData, "burn_track_define_data");
  FBurn.Resolve(BurnTrackFree, "burn_track_free");
  FBurn.Resolve(BurnTrackSetSource, "burn_track_set_source");
  FBurn.Resolve(BurnWriteOptsFree, "burn_write_opts_free");
  FBurn.Resolve(BurnWriteOptsNew, "burn_write_opts_new");
  FBurn.Resolve(BurnWriteOptsSetMulti, "burn_write_opts_set_multi");
  FBurn.Resolve(BurnWriteOptsSetPerformOpc, "burn_write_opts_set_perform_opc");
  FBurn.Resolve(BurnWriteOptsSetSimulate, "burn_write_opts_set_simulate");
  FBurn.Resolve(BurnWriteOptsSetUnderrunProof, "burn_write_opts_set_underrun_proof");
  FBurn.Resolve(BurnWriteOptsSetWriteType, "burn_write_opts_set_write_type");
  // From here on the names belong to libisofs and are looked up in FIso.
  FIso.Resolve(IsoErrorToMsg, "iso_error_to_msg");
  FIso.Resolve(IsoFinish, "iso_finish");
  // The link between the two libraries: libisofs delivers the image as a libburn source, which
  // BurnTrackSetSource attaches to a track and BurnSourceFree releases.
  FIso.Resolve(IsoImageCreateBurnSource, "iso_image_create_burn_source");
  FIso.Resolve(IsoImageGetRoot, "iso_image_get_root");
  FIso.Resolve(IsoImageNew, "iso_image_new");
  FIso.Resolve(IsoImageSetVolumeId, "iso_image_set_volume_id");
  FIso.Resolve(IsoImageUnref, "iso_image_unref");
  FIso.Resolve(IsoInit, "iso_init");
  FIso.Resolve(IsoSetLocalCharset, "iso_set_local_charset");
  FIso.Resolve(IsoSetMsgsSeverities, "iso_set_msgs_severities");
  FIso.Resolve(IsoTreeAddNode, "iso_tree_add_node");
  FIso.Resolve(IsoWriteOptsFree, "iso_write_opts_free");
  FIso.Resolve(IsoWriteOptsNew, "iso_write_opts_new");
  FIso.Resolve(IsoWriteOptsSetJoliet, "iso_write_opts_set_joliet");
  FIso.Resolve(IsoWriteOptsSetRockridge, "iso_write_opts_set_rockridge");
}

}  // namespace order
