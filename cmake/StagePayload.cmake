# Gathers what the installer installs into PAYLOAD, one folder for each kind of item.

file(REMOVE_RECURSE ${PAYLOAD})
file(COPY ${BIN}/velumine DESTINATION ${PAYLOAD}/Standalone)
file(COPY_FILE ${ICON} ${PAYLOAD}/Standalone/com.orvella.velumine7.svg)
file(WRITE ${PAYLOAD}/Standalone/version "${VERSION}\n")
file(COPY ${LIB}/hostfilter.so ${LIB}/hostfilter.json DESTINATION ${PAYLOAD}/PlugIn)
file(COPY ${LIB}/layerrunner.so ${LIB}/layerrunner.json DESTINATION ${PAYLOAD}/LayerRunner)
file(COPY ${DATA}/ DESTINATION ${PAYLOAD}/Settings)
