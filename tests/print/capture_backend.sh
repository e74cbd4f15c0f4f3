#!/bin/sh
# A CUPS backend for the spooler tests: copies each job, byte for byte, into the folder of its
# device URI (capture:/folder) as job-<id>.bin. The file appears whole or not at all.
if [ $# -eq 0 ]; then
    echo 'direct capture "Unknown" "Capture to a file"'
    exit 0
fi
folder=${DEVICE_URI#capture:}
part="$folder/.job-$1.part"
if [ $# -ge 6 ]; then
    cat -- "$6" > "$part" || exit 1
else
    cat > "$part" || exit 1
fi
mv -- "$part" "$folder/job-$1.bin" || exit 1
