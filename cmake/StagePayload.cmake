# Gathers what the installer installs into PAYLOAD, one folder for each kind of item.

file(REMOVE_RECURSE ${PAYLOAD})
file(COPY ${BIN}/velumine DESTINATION ${PAYLOAD}/Standalone)
file(COPY_FILE ${ICON} ${PAYLOAD}/Standalone/com.orvella.velumine7.svg)
file(WRITE ${PAYLOAD}/Standalone/version "${VERSION}\n")
file(COPY ${LIB}/hostfilter.so ${LIB}/hostfilter.json DESTINATION ${PAYLOAD}/PlugIn)
file(COPY ${LIB}/layerrunner.so ${LIB}/layerrunner.json DESTINATION ${PAYLOAD}/LayerRunner)
file(COPY ${DATA}/ DESTINATION ${PAYLOAD}/Settings)

# The preset helper is a bundle of its own, replaced by its version.
set(helper "${PAYLOAD}/PresetHelper/Velumine 7 Preset Helper")
file(COPY ${PRESET_HELPER} DESTINATION "${helper}")
file(WRITE "${helper}/version" "${VERSION}\n")

# Qt's own texts, which the application loads beside its own for the user's language: the catalogue "qt" takes the
# modules' catalogues with it.
file(MAKE_DIRECTORY ${PAYLOAD}/Translations)
file(GLOB translations ${QT_TRANSLATIONS}/qt_*.qm ${QT_TRANSLATIONS}/qtbase_*.qm ${QT_TRANSLATIONS}/qtscript_*.qm
     ${QT_TRANSLATIONS}/qtmultimedia_*.qm ${QT_TRANSLATIONS}/qtxmlpatterns_*.qm)
if(translations)
    file(COPY ${translations} DESTINATION ${PAYLOAD}/Translations)
endif()
