# Sourced by the package checks. check_metainfo FILE: the AppStream metainfo
# passes appstreamcli's validation without a warning, launches tavrimo.desktop,
# and names no web address the project does not own: a placeholder host
# (RFC 2606/6761 names, localhost) is one a software centre cannot fetch.
check_metainfo() {
    local metainfo=$1 report
    report=$(appstreamcli validate --no-net "$metainfo" 2>&1) \
        || { echo "$report"; fail "AppStream metainfo"; }
    if grep -q '^[EW]:' <<< "$report"; then
        echo "$report"; fail "AppStream metainfo warns"
    fi
    grep -q '<launchable type="desktop-id">tavrimo.desktop</launchable>' "$metainfo" \
        || fail "the metainfo does not launch tavrimo.desktop"
    local hosts
    hosts=$(grep -o 'https\?://[^/<"[:space:]]*' "$metainfo" | sed 's|^[a-z]*://||; s|:.*||' || true)
    while read -r host; do
        [ -n "$host" ] || continue
        if grep -Eqi '(^|\.)(example(\.(com|net|org))?|invalid|test|localhost)$' <<< "$host"; then
            fail "the metainfo names a placeholder address: $host"
        fi
    done <<< "$hosts"
}
