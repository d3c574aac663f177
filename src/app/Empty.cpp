// Keeps the app library non-empty while its folders are still being filled.
namespace qcm_app_detail {
int keepLibraryNonEmpty = 0;
}
